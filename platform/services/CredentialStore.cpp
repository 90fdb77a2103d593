/*
 * Keeps secrets under string keys, in the desktop's secret service through libsecret or in a map
 * in the process. Each public call takes the state's mutex, asks useService() whether the service
 * may be tried, and goes to the map when it may not. A failed service call switches the backend to
 * memory for good, so later calls skip the service. The choice made by useMemoryOnly() counts only
 * if it comes before the first getInstance().
 */
#include "services/CredentialStore.h"

#include <libsecret/secret.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>

#include "services/Log.h"
#include "services/SessionBus.h"

namespace stage {
namespace {

// The schema name and the attribute name "key" are part of how saved items are found again, so
// changing either one hides passwords that are already stored. Zero-initialising the struct leaves
// the remaining attribute names null, which ends the list.
const SecretSchema& schema() {
    static const SecretSchema s = [] {
        SecretSchema made{};
        made.name = "velkor.chess.Credential";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0].name = "key";
        made.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return made;
    }();
    return s;
}

// Takes ownership of a GError and gives its message.
std::string takeMessage(GError* error) {
    std::string message = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}

// Read once, while getInstance() builds the process-wide store.
std::atomic<bool> processMemoryOnly{false};

}  // namespace

struct CredentialStore::State {
    std::mutex mutex;
    // Moves from secretService to memoryOnly at most once and never back.
    Backend backend;
    bool protectedStore = false;
    std::map<std::string, std::string> memory;  // used when there is no secret service

    explicit State(Backend b) : backend(b) {}

    // The first failure of the service turns the store to memory for the run.
    void giveUpService(const std::string& why) {
        protectedStore = false;
        backend = Backend::memoryOnly;
        warn(
            "No secret service is available (%s). Passwords are kept in memory for this run "
            "only and are not saved.",
            why.c_str());
    }

    // Call with the mutex held: it may change the backend. The bus is checked again on each call
    // until the store gives up.
    bool useService() {
        // The secret service is reached over the session bus; where none is
        // there, asking would start one that outlives the game.
        if (backend != Backend::secretService) return false;
        if (sessionBusIsThere()) return true;
        giveUpService("there is no session bus");
        return false;
    }

    // Nothing means the service failed and the caller should turn to memory. A key the service
    // does not know still gives a value, the empty text, so memory is not searched for it.
    std::optional<std::string> lookup(const std::string& key) {
        GError* error = nullptr;
        // The attribute arguments are variadic and end at a null pointer; the cast makes sure a
        // pointer is passed there.
        gchar* found = secret_password_lookup_sync(&schema(), nullptr, &error, "key", key.c_str(),
                                                   static_cast<char*>(nullptr));
        if (error) {
            giveUpService(takeMessage(error));
            return std::nullopt;
        }
        protectedStore = true;
        std::string secret = found ? found : "";
        if (found) secret_password_free(found);
        return secret;
    }

    bool store(const std::string& key, const std::string& secret) {
        GError* error = nullptr;
        const std::string label = "Velkor Chess: " + key;
        const gboolean ok = secret_password_store_sync(
            &schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr, &error,
            "key", key.c_str(), static_cast<char*>(nullptr));
        // The call can fail without setting an error, and takeMessage() accepts null for that
        // case.
        if (!ok || error) {
            giveUpService(takeMessage(error));
            return false;
        }
        protectedStore = true;
        return true;
    }

    bool clear(const std::string& key) {
        GError* error = nullptr;
        secret_password_clear_sync(&schema(), nullptr, &error, "key", key.c_str(),
                                   static_cast<char*>(nullptr));
        // Only an error counts as failure, since libsecret's false result also covers the case
        // where no item matched.
        if (error) {
            giveUpService(takeMessage(error));
            return false;
        }
        return true;
    }
};

CredentialStore& CredentialStore::getInstance() {
    static auto* store = new CredentialStore(processMemoryOnly.load() ? Backend::memoryOnly
                                                                      : Backend::secretService);
    return *store;
}

void CredentialStore::useMemoryOnly() {
    processMemoryOnly.store(true);
}

CredentialStore::CredentialStore(Backend backend) : state_(std::make_unique<State>(backend)) {}
CredentialStore::~CredentialStore() = default;

std::string CredentialStore::getCredential(const std::string& key) {
    std::lock_guard lock(state_->mutex);
    if (state_->useService()) {
        if (auto secret = state_->lookup(key)) return *secret;
    }
    const auto it = state_->memory.find(key);
    return it == state_->memory.end() ? std::string{} : it->second;
}

void CredentialStore::setCredential(const std::string& key, const std::string& secret) {
    std::lock_guard lock(state_->mutex);
    // A failed store() falls through to the map, so the secret that could not be saved still
    // serves this run.
    if (state_->useService() && state_->store(key, secret)) return;
    state_->memory[key] = secret;
}

void CredentialStore::removeCredential(const std::string& key) {
    std::lock_guard lock(state_->mutex);
    // The map is cleared whichever backend is in use, and the service is then asked as well.
    state_->memory.erase(key);
    if (state_->useService()) state_->clear(key);
}

bool CredentialStore::isProtected() const {
    std::lock_guard lock(state_->mutex);
    return state_->protectedStore;
}

}  // namespace stage
