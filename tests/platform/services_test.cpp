/*
 * Tests the platform services that are plain text functions: the language taken from a locale
 * name, the check deciding which links may be opened, the reason given for an error box that could
 * not be shown, and the description of the current errno.
 */
#include "platform/services.h"

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(Services, LanguageComesFromTheLocaleName)
{
    // The language is the part before _, . or @. Chinese in either region gives zh-Hans, while a
    // language outside the mapping, such as pt, and the C, POSIX and empty locales all fall back
    // to en.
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
    // The scheme may be upper case, but a link is refused if it has no host, a space or newline,
    // another scheme or none, or a leading dash.
    for (const char* bad : {"", "http://", "file:///etc/passwd", "javascript:alert(1)", "--help",
                            "https://a b", "https://a\nb", "ftp://example.org", "example.org"})
        EXPECT_FALSE(Platform::isOpenableUrl(bad)) << bad;
    // openUrl refuses the same file link, returning false.
    EXPECT_FALSE(Platform::openUrl("file:///etc/passwd"));
}

// SDL's last error after both boxes failed is zenity's: the reason given is
// the X11 box's, found by the check, and says what to install.
TEST(Services, AnErrorBoxThatCannotBeShownSaysWhyTruthfully)
{
    using Platform::eX11BoxCheck;
    const std::string zenity = "zenity reported error or failed to launch: 129";
    const struct {
        std::string sdlError;
        eX11BoxCheck check;
        std::vector<std::string> said;
        std::vector<std::string> notSaid;
    } cases[] = {
        {zenity, eX11BoxCheck::NoFont, {"X11 box found no X core font", "install the package xfonts-base", "zenity, which SDL tries first, failed too: " + zenity}, {"unknown"}},
        {zenity, eX11BoxCheck::DisplayNotOpened, {"could not open the X display \":7\"", zenity}, {"xfonts-base", "unknown"}},
        {zenity, eX11BoxCheck::NoDisplay, {"DISPLAY is not set"}, {"xfonts-base"}},
        {zenity, eX11BoxCheck::NoLibrary, {"libx11-6"}, {"xfonts-base"}},
        {zenity, eX11BoxCheck::Usable, {"the reason is unknown", zenity}, {"install"}},
        {"", eX11BoxCheck::Usable, {"the reason is unknown"}, {"zenity", "install"}},
        // An error that is not zenity's was reported by the box that failed.
        {"msgbox child process failed", eX11BoxCheck::Usable, {"SDL reports: msgbox child process failed"}, {"unknown", "zenity"}},
        {"", eX11BoxCheck::NoFont, {"xfonts-base"}, {"zenity"}},
    };
    for (const auto& c : cases) {
        // The display ":7" is passed in so the DisplayNotOpened case can check that it appears
        // quoted in the reason.
        const std::string reason = Platform::errorBoxFailureReason(c.sdlError, c.check, ":7");
        for (const std::string& part : c.said)
            EXPECT_NE(reason.find(part), std::string::npos) << reason << "\n  lacks: " << part;
        for (const std::string& part : c.notSaid)
            EXPECT_EQ(reason.find(part), std::string::npos) << reason << "\n  says: " << part;
    }
}

TEST(Services, LastErrorTextDescribesErrno)
{
    // errno is set right before the call, since any library call in between may change it.
    errno = ENOENT;
    EXPECT_NE(Platform::lastErrorText().find("No such file"), std::string::npos);
}

} // namespace
