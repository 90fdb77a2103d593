/*
 * Marks the main thread and sets up both stores, credentials in memory only, before the tests run.
 */
#include <gtest/gtest.h>

#include "services/CredentialStore.h"
#include "services/MainThread.h"
#include "services/UserDefault.h"

int main(int argc, char** argv) {
    stage::setMainThread();
    stage::UserDefault::useStoreAt("");
    stage::CredentialStore::useMemoryOnly();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
