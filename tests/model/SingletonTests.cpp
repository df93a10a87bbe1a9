#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
// The product's singletons rely on JUCE's pattern with doNotRecreateAfterDeletion: once the application has
// deleted one at shutdown, late callers get null instead of a fresh, empty object.
struct Probe
{
    Probe() { ++constructed; }
    ~Probe() { clearSingletonInstance(); }

    static inline int constructed = 0;

    JUCE_DECLARE_SINGLETON (Probe, true)
};

JUCE_IMPLEMENT_SINGLETON (Probe)

struct SelfReferencingProbe
{
    SelfReferencingProbe()
        : seenFromConstructor (getInstance())
    {
    }
    ~SelfReferencingProbe() { clearSingletonInstance(); }

    SelfReferencingProbe* seenFromConstructor;

    JUCE_DECLARE_SINGLETON (SelfReferencingProbe, true)
};

JUCE_IMPLEMENT_SINGLETON (SelfReferencingProbe)

TEST (Singleton, IsCreatedOnceAndNeverAgainAfterDeletion)
{
    auto* first = Probe::getInstance();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (Probe::getInstance(), first);
    EXPECT_EQ (Probe::constructed, 1);

    Probe::deleteInstance();
    EXPECT_EQ (Probe::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (Probe::getInstance(), nullptr);
    EXPECT_EQ (Probe::constructed, 1);
}

TEST (Singleton, GetterCalledFromItsOwnConstructorGivesNull)
{
    auto* instance = SelfReferencingProbe::getInstance();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->seenFromConstructor, nullptr);
    SelfReferencingProbe::deleteInstance();
}
} // namespace
} // namespace zr4
