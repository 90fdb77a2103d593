#pragma once

// Protected storage for secrets such as stored passwords, kept by the desktop's
// secret service. The service is first contacted when a credential is read or
// written. Without one, credentials live in memory for the run and are never
// written anywhere in the clear. Meant for the main thread; calls are serialised.

#include <memory>
#include <string>

namespace stage {

class CredentialStore {
  public:
    enum class Backend {
        secretService,  // the desktop's secret service, memory when there is none
        memoryOnly,     // memory for the run; for tests and tools
    };

    // The process-wide store.
    static CredentialStore& getInstance();
    // Makes the process-wide store keep credentials in memory only (tests,
    // tools); call before its first use.
    static void useMemoryOnly();

    explicit CredentialStore(Backend backend = Backend::secretService);
    ~CredentialStore();
    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;

    // The secret stored under the key; the empty text when there is none.
    std::string getCredential(const std::string& key);
    // Stores the secret under the key, replacing an earlier one.
    void setCredential(const std::string& key, const std::string& secret);
    void removeCredential(const std::string& key);

    // True once credentials go to a secret service; false before the first use
    // and when they are kept in memory.
    bool isProtected() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace stage
