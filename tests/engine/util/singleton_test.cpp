/*
 * Tests the singleton base through a probe type: a second live object throws a C string without
 * replacing the first registration, and destroying the object clears the registration.
 */
#include "singleton.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

struct iProbe : Engine::cSingleton<iProbe> {};
struct cProbe final : iProbe {};

TEST(Singleton, SecondObjectThrowsAndFirstStaysRegistered)
{
    cProbe first;
    EXPECT_EQ(iProbe::s_instance, &first);
    try {
        cProbe second;
        FAIL() << "no exception";
    } catch (const char* message) {
        EXPECT_STREQ(message, "Object already exist.");
    }
    EXPECT_EQ(iProbe::s_instance, &first);
}

TEST(Singleton, DestructorClearsInstance)
{
    {
        cProbe p;
        EXPECT_NE(iProbe::s_instance, nullptr);
    }
    EXPECT_EQ(iProbe::s_instance, nullptr);
}

} // namespace
