/*
 * Keeps one cWordApplication for the whole test program inside a gtest global environment,
 * registered during static initialisation, whose TearDown destroys it after all tests. sharedWord
 * makes a new instance when there is none or when the last one no longer runs.
 */
#include "support/cSharedWord.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class cWordEnvironment : public ::testing::Environment {
public:
    void TearDown() override { word.reset(); }
    std::unique_ptr<cWordApplication> word;
};

cWordEnvironment* environment()
{
    static cWordEnvironment* registered = [] {
        auto* env = new cWordEnvironment;
        ::testing::AddGlobalTestEnvironment(env);
        return env;
    }();
    return registered;
}

// Registered before main runs, so that its TearDown ends the instance.
[[maybe_unused]] cWordEnvironment* const kRegistered = environment();

} // namespace

cWordApplication& sharedWord()
{
    cWordEnvironment* env = environment();
    if (!env->word || !env->word->isRunning())
        env->word = std::make_unique<cWordApplication>();
    return *env->word;
}
