#pragma once

// The key-value store that keeps the game's settings and records across runs,
// in one SQLite file under the writable directory. Every write is committed
// before it returns, so a killed process loses no completed write. Long texts
// such as saved games are read from the file when they are wanted rather than
// held in memory, so the store's memory does not grow with them. A damaged
// file, or one that cannot be a store at all (a directory, tables of another
// shape or that refuse what the store writes, an index, a trigger, a view or
// a table added by hand), is kept aside and the store starts fresh; when the
// disk refuses writes, or the file is a link to nothing, the store says so
// once and carries on from memory for the rest of the run. One store at a
// time owns a file, through a lock on the file beside it ending in ".lock":
// another copy of the game that opens the same file says so once, starts
// from what the owner has saved and keeps its own changes in memory, and so
// does a copy that can neither take the lock nor see it held. Meant for the
// main thread; its calls are serialised, so any thread is safe.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace stage {

class UserDefault {
  public:
    // The process-wide store, opened on first use at defaultStorePath().
    static UserDefault& getInstance();
    // The file of the process-wide store: <writable directory>/settings.sqlite3.
    static std::string defaultStorePath();
    // Closes the process-wide store; the next getInstance() opens the file at
    // path, or a store that lives in memory only when path is empty. For tests
    // and tools, on the main thread.
    static void useStoreAt(const std::string& path);

    // Opens (or creates) the store in this file; an empty path keeps it in
    // memory. The file is owned until the store is destroyed or the process ends.
    explicit UserDefault(const std::string& path);
    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    // Typed reads: an absent key gives the default. A bool and an int read as
    // each other (non-zero is true, true is 1); any other type gives the default.
    // An integer entry that does not hold a 32-bit integer (a wider number, or a
    // text or real number put there by hand) is kept as its text.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});

    // Typed writes, each stored atomically with its type before it returns.
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    // A value of any stored type, and keys with their values for a group write.
    using Value = std::variant<bool, int, double, std::string>;
    using Entries = std::vector<std::pair<std::string, Value>>;
    // Stores every entry, each with its type, in one commit: a killed process
    // leaves all of them in the file or none. Writes made together belong in
    // one call, since a commit costs the same for one value as for many.
    // True when the commit reached the file; false when the entries are kept
    // in memory only, for the rest of the run: the store runs from memory, or
    // its file has just refused them.
    bool setValues(const Entries& entries);
    // The value as stored, of whatever type; none for an absent key. For
    // readers that check what they read rather than take a default.
    std::optional<Value> getValue(const std::string& key);

    // Removes the key, whatever its type.
    void deleteValueForKey(const std::string& key);
    bool hasKey(const std::string& key);

    // Where the store lives; empty for a store in memory.
    const std::string& path() const;
    // True when writes reach the file; false once the store runs from memory.
    bool isPersistent() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace stage
