#include "services/UserDefault.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "services/Files.h"
#include "services/Log.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

using Value = UserDefault::Value;

// The type column of a row; the numbers are part of the file format.
enum StoredType : int { kBool = 1, kInteger = 2, kDouble = 3, kString = 4 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM entries WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, type, value FROM entries";
constexpr const char* kSelectOne = "SELECT key, type, value FROM entries WHERE key = ?1";
constexpr const char* kMetaSchema =
    "CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY NOT NULL, value)";
constexpr const char* kMetaWrite = "INSERT OR REPLACE INTO meta(name, value) VALUES('format', 1)";
// A text longer than this, on a store that takes writes, is kept in the file
// only and read when it is wanted.
constexpr std::size_t kLongestTextInMemory = 1024;
// The files that belong to a store besides the store itself.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

// The value column of an integer entry. The store writes 32-bit integers
// there; anything else (a wider number, a text, a real number) is kept as its
// text rather than cut down to an int that was never stored.
Value integerEntry(sqlite3_stmt* stmt) {
    if (sqlite3_column_type(stmt, 2) == SQLITE_INTEGER) {
        const sqlite3_int64 wide = sqlite3_column_int64(stmt, 2);
        if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max())
            return static_cast<int>(wide);
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
}

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A prepared statement that finalises itself.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql)
        : code_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int prepareCode() const { return code_; }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int code_ = SQLITE_OK;
};

// Why opening a file did not give a usable store: a damaged file and one
// that cannot serve as a store at all are both put aside.
enum class OpenProblem { none, damaged, unusable, unwritable };

struct OpenResult {
    OpenProblem problem = OpenProblem::none;
    int code = SQLITE_OK;
    // The system's error behind the code, 0 when there is none.
    int systemError = 0;
    std::string message;
    // What stands in the way of writes, when it is known better than by the code.
    std::string cause;
};

// What stands at a path that should be a plain file, or empty when it is one
// or nothing is there yet.
std::string notAFile(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || status.type() == fs::file_type::not_found ||
        status.type() == fs::file_type::regular) {
        return {};
    }
    return status.type() == fs::file_type::directory ? "a directory, not a file"
                                                     : "not a regular file";
}

// A symbolic link that leads to no file: to nothing, round in a loop of
// links, or through a place that cannot be passed.
struct BrokenLink {
    // The words that say so; empty when the path is no such link.
    std::string words;
    // True when the link leads to nothing, which may come back (a drive that
    // is not mounted); a loop never leads anywhere.
    bool toNothing = false;
};

BrokenLink brokenLink(const std::string& path) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return {};
    const bool reached = fs::exists(fs::status(path, error));
    if (reached) return {};
    const int why = error.value();
    const fs::path target = fs::read_symlink(path, error);
    BrokenLink link;
    link.words = "it is a link to " + (error ? std::string("a place") : target.string());
    if (why == 0 || why == ENOENT || why == ENOTDIR) {
        link.words += ", which is not there";
        link.toNothing = true;
    } else if (why == ELOOP) {
        link.words += ", and the links from there go round in a loop";
    } else {
        link.words += ", which cannot be followed: ";
        link.words += std::strerror(why);
    }
    return link;
}

// Why nothing can be made in the folder of `file`, from the error of a
// failed attempt; empty when the folder is not to blame.
std::string folderRefuses(const std::string& file, int error) {
    const std::string folder = fs::path(file).parent_path().string();
    std::error_code ignored;
    if (error == ENOENT && !fs::exists(folder, ignored)) {
        return "the folder " + folder + " is not there and cannot be made";
    }
    if (error != EACCES && error != EROFS && error != EPERM) return {};
    if (::access(folder.c_str(), X_OK) != 0) {
        return "the folder " + folder + " cannot be reached: " + std::strerror(errno);
    }
    if (::access(folder.c_str(), W_OK) == 0) return {};
    return "the folder " + folder + " is read-only";
}

// One running copy of the game owns a store: it holds an exclusive lock on a
// file beside the store for as long as the store is open. The lock belongs to
// the open file, so the kernel drops it when the process ends in any way, and
// a killed copy leaves nothing stale behind.
class OwnerLock {
  public:
    // Unavailable: the lock can be neither taken nor seen held, so no copy
    // can tell whether another one writes.
    enum class Outcome { taken, heldElsewhere, unavailable };

    ~OwnerLock() {
        if (fd_ >= 0) ::close(fd_);
    }

    Outcome take(const std::string& file) {
        fd_ = openExisting(file);
        if (fd_ < 0 && errno == ENOENT) {
            // Made only where nothing stands, so that a link to nothing is
            // never followed into a new file somewhere else.
            fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            // Another copy may have made it just now.
            if (fd_ < 0 && errno == EEXIST) fd_ = openExisting(file);
        }
        if (fd_ < 0) {
            const int error = errno;
            const BrokenLink link = brokenLink(file);
            if (!link.words.empty()) {
                cause_ = "its lock file " + file +
                         (link.toNothing ? " cannot be made: " : " cannot be opened: ") +
                         link.words;
            } else if (cause_ = folderRefuses(file, error); cause_.empty()) {
                cause_ = "its lock file " + file + " cannot be opened: " + std::strerror(error);
            }
            return Outcome::unavailable;
        }
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return Outcome::taken;
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK) return Outcome::heldElsewhere;
        cause_ = "its lock file " + file + " cannot be locked: " + std::strerror(error);
        return Outcome::unavailable;
    }

    // Why the lock is unavailable.
    const std::string& cause() const { return cause_; }

  private:
    // A lock file left by its owner in a folder that is read-only now can
    // still be locked for reading.
    static int openExisting(const std::string& file) {
        const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0 || errno == ENOENT) return fd;
        return ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    }

    int fd_ = -1;
    std::string cause_;
};

// One object of a store's schema as SQLite records it.
struct SchemaObject {
    std::string type;
    std::string name;
    std::string table;
    std::string sql;
};

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

// The objects of a store's schema, less SQLite's own (the indexes that its
// tables' keys imply, its statistics), which follow from the rest. False
// when the schema cannot be read, with the code in `code`.
bool readSchema(sqlite3* db, std::vector<SchemaObject>& objects, int& code) {
    Statement select(db,
                     "SELECT type, name, tbl_name, sql FROM sqlite_master "
                     "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    code = select.prepareCode();
    if (code != SQLITE_OK) return false;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        objects.push_back({columnText(select.get(), 0), columnText(select.get(), 1),
                           columnText(select.get(), 2), columnText(select.get(), 3)});
    }
    if (code != SQLITE_DONE) return false;
    code = SQLITE_OK;
    return true;
}

// The definitions of the store's two tables as SQLite records them when the
// store makes them, by table name.
const std::unordered_map<std::string, std::string>& ownTables() {
    static const auto* tables = [] {
        auto* found = new std::unordered_map<std::string, std::string>;
        sqlite3* db = nullptr;
        std::vector<SchemaObject> objects;
        int code = SQLITE_OK;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) ==
                SQLITE_OK &&
            sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, kMetaSchema, nullptr, nullptr, nullptr) == SQLITE_OK &&
            readSchema(db, objects, code)) {
            for (SchemaObject& object : objects) (*found)[object.name] = std::move(object.sql);
        }
        sqlite3_close_v2(db);
        return found;
    }();
    return *tables;
}

// A list of what was found, at most a few of them named.
std::string listed(const std::vector<std::string>& found) {
    constexpr std::size_t kNamed = 3;
    std::string text;
    for (std::size_t i = 0; i < found.size() && i < kNamed; ++i) {
        if (i > 0) text += ", ";
        text += found[i];
    }
    if (found.size() > kNamed) text += " and " + std::to_string(found.size() - kNamed) + " more";
    return text;
}

std::string timestampSuffix() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

struct UserDefault::State {
    std::mutex mutex;
    std::string path;
    sqlite3* db = nullptr;
    bool persistent = false;
    // Every entry, in memory, or for a long text only its key: the text
    // itself is in the file.
    std::unordered_map<std::string, Value> values;
    std::unordered_set<std::string> inFileOnly;
    OwnerLock ownerLock;
    // SQLite's words for the write that a table of another shape refused.
    std::string shapeFailure;

    explicit State(std::string file) : path(std::move(file)) {
        if (path.empty()) return;
        std::error_code error;
        fs::create_directories(fs::path(path).parent_path(), error);
        // The store is written only under its lock. Without it (a lock file
        // that cannot be opened, or a folder where none can be made) this
        // copy cannot know that no other one writes, so it runs as a second
        // copy does.
        switch (ownerLock.take(path + ".lock")) {
            case OwnerLock::Outcome::taken:
                break;
            case OwnerLock::Outcome::heldElsewhere:
                loadForReadingOnly();
                warn(
                    "The settings in %s are in use by another running copy of the game. This "
                    "copy starts from them and keeps its own changes in memory only.",
                    path.c_str());
                return;
            case OwnerLock::Outcome::unavailable:
                loadForReadingOnly();
                warn(
                    "The settings cannot be saved to %s: %s. This copy starts from what is saved "
                    "there and keeps its own changes in memory only.",
                    path.c_str(), ownerLock.cause().c_str());
                return;
        }
        OpenResult result = open();
        if (result.problem == OpenProblem::damaged || result.problem == OpenProblem::unusable) {
            keepDamagedFileAside(result);
            if (path.empty()) return;  // the reason has been given
            result = open();
        }
        if (result.problem != OpenProblem::none) {
            // What could be read stays; the file is left alone from here on.
            close();
            warnUnsaved(result);
        }
    }

    ~State() { close(); }

    void close() {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        persistent = false;
    }

    void warnUnsaved(const OpenResult& result) const {
        const int primary = result.code & 0xff;
        std::string cause = result.cause;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
            cause = "another copy of the game holds the file";
        } else if (cause.empty()) {
            cause = causeOf(result);
        }
        if (cause.empty()) {
            // SQLite's and the system's words are all that is known.
            warn(
                "The settings cannot be saved to %s (%s). This run keeps its settings in memory "
                "only.",
                path.c_str(), result.message.c_str());
            return;
        }
        warn(
            "The settings cannot be saved to %s (%s): %s. This run keeps its settings in memory "
            "only.",
            path.c_str(), result.message.c_str(), cause.c_str());
    }

    // Why a write was refused, in the player's terms; empty when nothing
    // more is known than the failure's own words.
    std::string causeOf(const OpenResult& result) const {
        if (result.code == SQLITE_READONLY_DBMOVED) {
            return "the file was moved or replaced while the game ran";
        }
        if (refusesByShape(result.code)) return "its tables refuse what the game writes";
        std::string cause = folderRefuses(path, EACCES);
        if (cause.empty() && ::access(path.c_str(), F_OK) == 0 &&
            ::access(path.c_str(), W_OK) != 0) {
            cause = "the file is read-only";
        }
        if (cause.empty() && refusedByTheDisk(result)) cause = "the disk is full or read-only";
        return cause;
    }

    static bool refusedByTheDisk(const OpenResult& result) {
        const int primary = result.code & 0xff;
        const int system = result.systemError;
        return primary == SQLITE_FULL || primary == SQLITE_READONLY || system == ENOSPC ||
               system == EDQUOT || system == EROFS;
    }

    // SQLite's words for the failure, with the system's when it has any.
    std::string describe(int code) const {
        std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        if (const int system = db ? sqlite3_system_errno(db) : 0; system != 0) {
            text += ": ";
            text += std::strerror(system);
        }
        return text;
    }

    OpenResult fail(int code) {
        OpenResult result;
        result.code = code;
        result.systemError = db ? sqlite3_system_errno(db) : 0;
        result.message = describe(code);
        result.problem = isDamage(code) ? OpenProblem::damaged : OpenProblem::unwritable;
        return result;
    }

    static OpenResult unusable(std::string cause) {
        OpenResult result;
        result.problem = OpenProblem::unusable;
        result.code = SQLITE_CANTOPEN;
        result.message = std::move(cause);
        return result;
    }

    // A store, or a file that belongs to it, that is something other than a
    // plain file cannot hold settings, whatever the disk.
    OpenResult checkFileKinds() const {
        if (std::string kind = notAFile(path); !kind.empty()) return unusable("it is " + kind);
        for (const char* companion : kCompanions) {
            const std::string file = path + companion;
            if (std::string kind = notAFile(file); !kind.empty()) {
                std::string cause = "its companion ";
                cause.append(file).append(" is ").append(kind);
                return unusable(std::move(cause));
            }
        }
        return {};
    }

    bool hasObject(const char* name) const {
        Statement find(db, "SELECT 1 FROM sqlite_master WHERE name = ?1");
        if (find.prepareCode() != SQLITE_OK) return false;
        sqlite3_bind_text(find.get(), 1, name, -1, SQLITE_STATIC);
        return sqlite3_step(find.get()) == SQLITE_ROW;
    }

    // The tables that the file already has must take the statements that the
    // store runs on them; a table of another shape would refuse every write.
    OpenResult checkTableShapes(bool hasEntries, bool hasMeta) {
        std::vector<const char*> statements;
        if (hasEntries) statements = {kSelectAll, kUpsert, kDelete};
        if (hasMeta) statements.push_back(kMetaWrite);
        for (const char* sql : statements) {
            const Statement stmt(db, sql);
            const int code = stmt.prepareCode();
            if (code == SQLITE_OK) continue;
            if ((code & 0xff) != SQLITE_ERROR) return fail(code);
            return unusable(std::string("its tables have another shape (") + sqlite3_errmsg(db) +
                            ")");
        }
        return {};
    }

    // The second copy's view of the store: what the owner has committed, read
    // once; the file is closed again at once and never written.
    void loadForReadingOnly() {
        if (!notAFile(path).empty()) return;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 2000);
            if (hasObject("entries")) load();
        }
        close();
    }

    // Opens the file, checks it and loads every entry; on a problem the
    // entries that could be read stay loaded and the handle stays open.
    OpenResult open() {
        close();
        values.clear();
        if (OpenResult kinds = checkFileKinds(); kinds.problem != OpenProblem::none) return kinds;
        // A link to nothing may point at a drive that is not mounted: the
        // link stays as it stands and nothing is made through it.
        if (BrokenLink link = brokenLink(path); !link.words.empty()) {
            OpenResult result;
            result.problem = OpenProblem::unwritable;
            result.code = SQLITE_CANTOPEN;
            result.message = std::move(link.words);
            result.cause = link.toNothing
                               ? "nothing is saved through it until what it points at is back"
                               : "nothing is saved through it";
            return result;
        }
        int code = sqlite3_open_v2(path.c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
        if (code != SQLITE_OK) {
            // A file in a read-only place may still be read.
            close();
            code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
            if (code == SQLITE_OK) load();
            return fail(code == SQLITE_OK ? SQLITE_READONLY : code);
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        // FULL makes each commit durable against power loss too, not only a
        // kill. The page cache is kept small: the settings are read into
        // memory at the start and the long texts are wanted now and then, so
        // a cache that grew with the file would only hold pages nobody reads.
        for (const char* pragma :
             {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL", "PRAGMA cache_size=-256"}) {
            code = sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
            if (code != SQLITE_OK) return fail(code);
        }
        if (OpenResult check = quickCheck(); check.problem != OpenProblem::none) return check;
        if (OpenResult added = checkAddedObjects(); added.problem != OpenProblem::none) {
            return added;
        }
        const bool hasEntries = hasObject("entries");
        if (OpenResult shapes = checkTableShapes(hasEntries, hasObject("meta"));
            shapes.problem != OpenProblem::none) {
            return shapes;
        }
        if (hasEntries) {
            code = load();
            if (code != SQLITE_OK) return fail(code);
        }
        // A real write now, so that a store which cannot take writes is found
        // at the start rather than at the first setting; a new file gets its
        // tables in the same commit. On a failure the handle is closed, which
        // rolls the transaction back.
        const std::string firstWrite =
            std::string("BEGIN IMMEDIATE;") + kSchema + ";" + kMetaSchema + ";" + kMetaWrite;
        code = sqlite3_exec(db, firstWrite.c_str(), nullptr, nullptr, nullptr);
        if (code == SQLITE_OK) code = trialWrites();
        if (refusesByShape(code)) return otherShape();
        if (code == SQLITE_OK) {
            if (OpenResult defined = checkDefinitions(); defined.problem != OpenProblem::none) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                return defined;
            }
            code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        if (code != SQLITE_OK) return fail(code);
        persistent = true;
        leaveLongTextsInFile();
        return {};
    }

    // A table that takes the store's statements may still refuse what they
    // write (a key of another type, a column more that must be filled, a
    // check or a strict type on the value): one row of every kind the store
    // writes goes in and out again, and is undone whatever happens.
    int trialWrites() {
        int code = sqlite3_exec(db, "SAVEPOINT shape", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return code;
        const std::string key = "\x01the store's own trial";
        const Value kinds[] = {true, 1, 0.5, std::numeric_limits<double>::quiet_NaN(),
                               std::string("text")};
        for (const Value& value : kinds) {
            code = writeRow(key, &value);
            if (code != SQLITE_DONE) break;
        }
        if (code == SQLITE_DONE) code = writeRow(key, nullptr);
        const std::string failure = code == SQLITE_DONE ? std::string() : sqlite3_errmsg(db);
        sqlite3_exec(db, "ROLLBACK TO shape; RELEASE shape", nullptr, nullptr, nullptr);
        if (code == SQLITE_DONE) return SQLITE_OK;
        shapeFailure = failure;
        return code;
    }

    // The store makes its two tables and nothing else, so an index, a
    // trigger, a view or a table more was added by hand. Such an object can
    // refuse a write long after the start, or take one and keep nothing of
    // it, which no trial write shows; it is found before anything is written.
    OpenResult checkAddedObjects() {
        std::vector<SchemaObject> objects;
        int code = SQLITE_OK;
        if (!readSchema(db, objects, code)) return fail(code);
        std::vector<std::string> added;
        for (const SchemaObject& object : objects) {
            if (object.type == "table" && (object.name == "entries" || object.name == "meta")) {
                continue;
            }
            std::string words =
                (object.type == "index" ? "an " : "a ") + object.type + " " + object.name;
            if (object.type == "index" || object.type == "trigger") words += " on " + object.table;
            added.push_back(std::move(words));
        }
        if (added.empty()) return {};
        return unusable("its tables have another shape: " + listed(added));
    }

    // The store's tables as this file defines them, once the trial writes
    // have passed: a check or a type on a column that the trial's small
    // values meet may still refuse a long saved game. Run inside the first
    // write, where a fresh file has just made them.
    OpenResult checkDefinitions() {
        std::vector<SchemaObject> objects;
        int code = SQLITE_OK;
        if (!readSchema(db, objects, code)) return fail(code);
        constexpr std::size_t kShownBytes = 200;
        std::vector<std::string> other;
        for (const SchemaObject& object : objects) {
            const auto own = ownTables().find(object.name);
            if (object.type != "table" || own == ownTables().end() || object.sql == own->second) {
                continue;
            }
            std::string words = "the table " + object.name + " is made as ";
            words.append(object.sql, 0, kShownBytes);
            if (object.sql.size() > kShownBytes) words += "...";
            other.push_back(std::move(words));
        }
        if (other.empty()) return {};
        return unusable("its tables have another shape: " + listed(other));
    }

    // The codes with which a table of another shape refuses a write.
    static bool refusesByShape(int code) {
        const int primary = code & 0xff;
        return primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH;
    }

    OpenResult otherShape() {
        const std::string why = shapeFailure.empty() ? sqlite3_errmsg(db) : shapeFailure;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return unusable("its tables have another shape (" + why + ")");
    }

    OpenResult quickCheck() {
        Statement check(db, "PRAGMA quick_check");
        if (check.prepareCode() != SQLITE_OK) return fail(check.prepareCode());
        int code = sqlite3_step(check.get());
        if (code != SQLITE_ROW) return fail(code == SQLITE_DONE ? SQLITE_CORRUPT : code);
        const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!first || std::string_view(first) != "ok") {
            OpenResult result;
            result.problem = OpenProblem::damaged;
            result.code = SQLITE_CORRUPT;
            result.message = first ? first : "integrity check failed";
            return result;
        }
        return {};
    }

    int load() {
        Statement select(db, kSelectAll);
        if (select.prepareCode() != SQLITE_OK) return select.prepareCode();
        sqlite3_stmt* stmt = select.get();
        int code = 0;
        while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (!keyText) continue;
            // A type this version does not know is left alone.
            if (std::optional<Value> value = rowValue(stmt)) {
                values[std::string(keyText,
                                   static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)))] =
                    std::move(*value);
            }
        }
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }

    // The value of a row of key, type and value; none for an unknown type.
    static std::optional<Value> rowValue(sqlite3_stmt* stmt) {
        std::optional<Value> value;
        switch (sqlite3_column_int(stmt, 1)) {
            case kBool:
                value.emplace(std::in_place_type<bool>, sqlite3_column_int64(stmt, 2) != 0);
                break;
            case kInteger:
                value.emplace(integerEntry(stmt));
                break;
            case kDouble:
                // SQLite keeps a NaN as NULL.
                value.emplace(std::in_place_type<double>,
                              sqlite3_column_type(stmt, 2) == SQLITE_NULL
                                  ? std::numeric_limits<double>::quiet_NaN()
                                  : sqlite3_column_double(stmt, 2));
                break;
            case kString: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
                value.emplace(std::in_place_type<std::string>, text ? text : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
                break;
            }
            default:
                break;
        }
        return value;
    }

    // One entry read from the file; none when it is not there or cannot be read.
    std::optional<Value> readRow(const std::string& key) {
        Statement select(db, kSelectOne);
        if (select.prepareCode() != SQLITE_OK) return std::nullopt;
        sqlite3_bind_text(select.get(), 1, key.data(), static_cast<int>(key.size()),
                          SQLITE_TRANSIENT);
        if (sqlite3_step(select.get()) != SQLITE_ROW) return std::nullopt;
        return rowValue(select.get());
    }

    // A long text on a store that takes writes is read from the file when it
    // is wanted rather than held in memory: saved games add up over the years
    // while the settings stay small.
    bool keptInFileOnly(const Value& value) const {
        const std::string* text = std::get_if<std::string>(&value);
        return persistent && text && text->size() > kLongestTextInMemory;
    }

    // Where a value that has just reached the file (or failed to) lives from now on.
    void place(const std::string& key, Value value) {
        if (keptInFileOnly(value)) {
            values.erase(key);
            inFileOnly.insert(key);
        } else {
            inFileOnly.erase(key);
            values[key] = std::move(value);
        }
    }

    void forget(const std::string& key) {
        values.erase(key);
        inFileOnly.erase(key);
    }

    // After the file has been loaded and takes writes, its long texts leave memory.
    void leaveLongTextsInFile() {
        for (auto it = values.begin(); it != values.end();) {
            if (keptInFileOnly(it->second)) {
                inFileOnly.insert(it->first);
                it = values.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The file is about to be let go: what lives only there comes back into
    // memory first, for the rest of the run.
    void bringLongTextsBack() {
        for (const std::string& key : inFileOnly) {
            if (std::optional<Value> value = readRow(key)) {
                values[key] = std::move(*value);
            } else {
                warn("The setting %s could not be read back from %s; this run goes on without it.",
                     key.c_str(), path.c_str());
            }
        }
        inFileOnly.clear();
    }

    std::optional<Value> lookup(const std::string& key) {
        if (const auto it = values.find(key); it != values.end()) return it->second;
        if (!inFileOnly.contains(key)) return std::nullopt;
        std::optional<Value> value = readRow(key);
        if (!value) warn("The setting %s could not be read from %s.", key.c_str(), path.c_str());
        return value;
    }

    bool has(const std::string& key) const {
        return values.contains(key) || inFileOnly.contains(key);
    }

    // Moves the damaged file, and a journal that belongs to it, out of the way
    // so that a fresh store can start at the same place.
    void keepDamagedFileAside(const OpenResult& damage) {
        close();
        values.clear();
        const std::string base = path + ".damaged-" + timestampSuffix();
        std::string aside = base;
        std::error_code error;
        for (int n = 2; fs::exists(aside, error); ++n) aside = base + "-" + std::to_string(n);
        const bool damaged = damage.problem == OpenProblem::damaged;
        // A companion that is out of place may stand beside a store file that
        // is not there at all; the message then names the companion kept.
        std::string keptAs;
        if (fs::exists(path, error)) {
            fs::rename(path, aside, error);
            keptAs = aside;
        }
        if (error) {
            warn(damaged ? "The settings file %s is damaged (%s) and cannot be moved aside (%s). "
                           "This run keeps its settings in memory only."
                         : "The settings file %s cannot be used (%s) and cannot be moved aside "
                           "(%s). This run keeps its settings in memory only.",
                 path.c_str(), damage.message.c_str(), error.message().c_str());
            path.clear();  // nothing further touches the damaged file
            return;
        }
        for (const char* companion : kCompanions) {
            if (!fs::exists(path + companion, error)) continue;
            fs::rename(path + companion, aside + companion, error);
            if (keptAs.empty()) keptAs = aside + companion;
        }
        warn(damaged ? "The settings file %s was damaged (%s). It has been kept as %s and the "
                       "game starts with fresh settings."
                     : "The settings file %s cannot be used: %s. It has been kept as %s and the "
                       "game starts with fresh settings.",
             path.c_str(), damage.message.c_str(), keptAs.c_str());
    }

    // Writes the change to the file first; the memory copy follows either way.
    void persist(const std::string& key, const Value* value) {
        if (!persistent) return;
        const int code = writeRow(key, value);
        if (code != SQLITE_DONE) stopPersisting(code);
    }

    // The group in one transaction. A failed step or commit closes the file,
    // which rolls the open transaction back: none of the group is kept.
    bool persistAll(const UserDefault::Entries& entries) {
        if (!persistent) return false;
        int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (auto entry = entries.begin(); code == SQLITE_OK && entry != entries.end(); ++entry) {
            code = writeRow(entry->first, &entry->second);
            if (code == SQLITE_DONE) code = SQLITE_OK;
        }
        if (code == SQLITE_OK) code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (code == SQLITE_OK) return true;
        stopPersisting(code);
        return false;
    }

    // One upsert (or, without a value, one delete); SQLITE_DONE when it went in.
    int writeRow(const std::string& key, const Value* value) {
        Statement stmt(db, value ? kUpsert : kDelete);
        if (stmt.prepareCode() != SQLITE_OK) return stmt.prepareCode();
        sqlite3_stmt* s = stmt.get();
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) bindValue(s, *value);
        return sqlite3_step(s);
    }

    // The file refused a write: the rest of the run goes on from memory.
    void stopPersisting(int code) {
        const OpenResult failure = fail(code);
        const std::string& message = failure.message;
        // What the failed write began is undone before the long texts are
        // read back, so that they come back as they were last committed.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        bringLongTextsBack();
        close();
        if (isDamage(code)) {
            warn(
                "The settings file %s has become damaged (%s). This run keeps its settings in "
                "memory only; the file is put aside at the next start.",
                path.c_str(), message.c_str());
        } else {
            warnUnsaved(failure);
        }
    }

    static void bindValue(sqlite3_stmt* s, const Value& value) {
        std::visit(
            [s](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) {
                    sqlite3_bind_int(s, 2, kBool);
                    sqlite3_bind_int(s, 3, v ? 1 : 0);
                } else if constexpr (std::is_same_v<T, int>) {
                    sqlite3_bind_int(s, 2, kInteger);
                    sqlite3_bind_int(s, 3, v);
                } else if constexpr (std::is_same_v<T, double>) {
                    sqlite3_bind_int(s, 2, kDouble);
                    sqlite3_bind_double(s, 3, v);
                } else {
                    sqlite3_bind_int(s, 2, kString);
                    sqlite3_bind_text64(s, 3, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
                }
            },
            value);
    }

    void set(const std::string& key, Value value) {
        std::lock_guard lock(mutex);
        persist(key, &value);
        place(key, std::move(value));
    }
};

namespace {

struct ProcessStore {
    std::mutex mutex;
    std::unique_ptr<UserDefault> store;
    std::optional<std::string> path;  // unset: the default file
};

ProcessStore& processStore() {
    static auto* p = new ProcessStore;
    return *p;
}

}  // namespace

UserDefault& UserDefault::getInstance() {
    ProcessStore& p = processStore();
    std::lock_guard lock(p.mutex);
    if (!p.store) p.store = std::make_unique<UserDefault>(p.path.value_or(defaultStorePath()));
    return *p.store;
}

std::string UserDefault::defaultStorePath() {
    return writablePath() + "settings.sqlite3";
}

void UserDefault::useStoreAt(const std::string& path) {
    ProcessStore& p = processStore();
    std::lock_guard lock(p.mutex);
    p.store.reset();
    p.path = path;
}

UserDefault::UserDefault(const std::string& path) : state_(std::make_unique<State>(path)) {}
UserDefault::~UserDefault() = default;

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard lock(state_->mutex);
    const std::optional<Value> v = state_->lookup(key);
    if (!v) return defaultValue;
    if (const bool* b = std::get_if<bool>(&*v)) return *b;
    if (const int* i = std::get_if<int>(&*v)) return *i != 0;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard lock(state_->mutex);
    const std::optional<Value> v = state_->lookup(key);
    if (!v) return defaultValue;
    if (const int* i = std::get_if<int>(&*v)) return *i;
    if (const bool* b = std::get_if<bool>(&*v)) return *b ? 1 : 0;
    return defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    std::lock_guard lock(state_->mutex);
    const std::optional<Value> v = state_->lookup(key);
    const double* d = v ? std::get_if<double>(&*v) : nullptr;
    return d ? *d : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(state_->mutex);
    std::optional<Value> v = state_->lookup(key);
    std::string* s = v ? std::get_if<std::string>(&*v) : nullptr;
    return s ? std::move(*s) : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    state_->set(key, value);
}
void UserDefault::setIntegerForKey(const std::string& key, int value) {
    state_->set(key, value);
}
void UserDefault::setDoubleForKey(const std::string& key, double value) {
    state_->set(key, value);
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    state_->set(key, value);
}

bool UserDefault::setValues(const Entries& entries) {
    std::lock_guard lock(state_->mutex);
    const bool reachedTheFile = state_->persistAll(entries);
    for (const auto& [key, value] : entries) state_->place(key, value);
    return reachedTheFile;
}

std::optional<Value> UserDefault::getValue(const std::string& key) {
    std::lock_guard lock(state_->mutex);
    return state_->lookup(key);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard lock(state_->mutex);
    state_->persist(key, nullptr);
    state_->forget(key);
}

bool UserDefault::hasKey(const std::string& key) {
    std::lock_guard lock(state_->mutex);
    return state_->has(key);
}

const std::string& UserDefault::path() const {
    return state_->path;
}

bool UserDefault::isPersistent() const {
    std::lock_guard lock(state_->mutex);
    return state_->persistent;
}

}  // namespace stage
