#include "platform/services.h"

#include <cerrno>

#include <gtest/gtest.h>

namespace {

TEST(Services, LanguageComesFromTheLocaleName)
{
    const char* cases[][2] = {
        {"de_DE.UTF-8", "de"}, {"zh_CN.UTF-8", "zh-Hans"}, {"zh_TW", "zh-Hans"}, {"ru_RU", "ru"},
        {"ja_JP.eucJP", "ja"}, {"fr", "fr"}, {"hu_HU@euro", "hu"}, {"pt_BR.UTF-8", "en"},
        {"C", "en"}, {"POSIX", "en"}, {"", "en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::languageFromLocaleName(c[0]), c[1]) << c[0];
}

TEST(Services, OnlyHttpAndHttpsLinksAreOpened)
{
    for (const char* ok : {"http://example.org/", "https://example.org/a?b=c&d", "HTTPS://Example.org"})
        EXPECT_TRUE(Platform::isOpenableUrl(ok)) << ok;
    for (const char* bad : {"", "http://", "file:///etc/passwd", "javascript:alert(1)", "--help",
                            "https://a b", "https://a\nb", "ftp://example.org", "example.org"})
        EXPECT_FALSE(Platform::isOpenableUrl(bad)) << bad;
    EXPECT_FALSE(Platform::openUrl("file:///etc/passwd"));
}

TEST(Services, LastErrorTextDescribesErrno)
{
    errno = ENOENT;
    EXPECT_NE(Platform::lastErrorText().find("No such file"), std::string::npos);
}

} // namespace
