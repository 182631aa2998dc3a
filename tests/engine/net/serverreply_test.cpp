/*
 * Checks Engine::parseServerReply, which parses a reply's bytes into a rapidjson document and
 * reports whether the reply is accepted. One table-driven test covers acceptance and refusal, one
 * shows an escaped character decoded to UTF-8, one feeds very deep nesting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/httpclient.h"

namespace {

std::vector<char> bytes(const std::string& text)
{
    // Copies the text without a terminating zero, so the parser sees exactly the bytes of the
    // reply.
    return std::vector<char>(text.begin(), text.end());
}

TEST(ServerReply, AcceptsDocumentsAndRefusesErrorsAndBadText)
{
    struct Case {
        std::string reply;
        bool accepted;
    };
    // Any complete JSON value is accepted; a root object carrying an errorCode member is refused
    // whatever its value, even 0 or null; empty, HTML, trailing or truncated text is refused.
    const Case cases[] = {
        {R"({"messages":{"msg":"hi","gift":"10S"}})", true},
        {"{}", true},
        {"[1,2,3]", true},
        {"  \"text\"  ", true},
        {R"({"errorCode":0})", false},
        {R"({"errorCode":null,"messages":{"msg":"hi"}})", false},
        {R"([{"errorCode":1}])", true}, // only a member of the root object counts
        {"", false},
        {"<html><body>502 Bad Gateway</body></html>", false},
        {R"({"a":1} trailing)", false},
        {R"({"a":)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        std::vector<char> reply = bytes(c.reply);
        rapidjson::Document doc;
        EXPECT_EQ(Engine::parseServerReply(reply, doc), c.accepted);
        // Confirms that parsing leaves the caller's bytes unchanged.
        EXPECT_EQ(reply, bytes(c.reply)) << "the reply is left as it was";
    }
}

TEST(ServerReply, DocumentHoldsTheReply)
{
    rapidjson::Document doc;
    ASSERT_TRUE(Engine::parseServerReply(bytes(R"({"messages":{"msg":"caf\u00e9","gift":"5S;7M"}})"), doc));
    ASSERT_TRUE(doc["messages"].IsObject());
    EXPECT_STREQ(doc["messages"]["msg"].GetString(), "caf\xc3\xa9");
    EXPECT_STREQ(doc["messages"]["gift"].GetString(), "5S;7M");
}

TEST(ServerReply, DeepNestingDoesNotExhaustTheStack)
{
    // A peer controls the nesting depth; a recursive parser would overflow.
    const size_t depth = 200000;
    std::string open(depth, '[');
    rapidjson::Document doc;
    // With 200000 unclosed brackets the reply is refused; the same brackets closed are accepted.
    EXPECT_FALSE(Engine::parseServerReply(bytes(open), doc));
    EXPECT_TRUE(Engine::parseServerReply(bytes(open + std::string(depth, ']')), doc));
}

} // namespace
