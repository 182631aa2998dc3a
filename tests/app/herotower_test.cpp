// Hero tower records: text form, stream form and the branch digits.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/herotowerproperties.h"
#include <fstream>

#include "cryptfile.h"

namespace {

cHeroTowerProperties fullRecord()
{
    // Every field differs from the default, so the round trips below catch any field that gets
    // dropped: id 12, value 250.5, 2, 1, world 3, levels "10".
    cHeroTowerProperties record(12, 250.5f, 2, 1);
    record.m_world = 3;
    record.m_levels = "10";
    return record;
}

TEST(HeroTower, TextFormOfTheDefaultAndAFullRecord)
{
    // The fields are space separated, with the flag fifth and the levels last. Empty levels leave
    // a trailing space, and 1234567 prints with six significant digits.
    EXPECT_EQ(cHeroTowerProperties().toString(), "-1 0 0 0 0 0 ");
    EXPECT_EQ(fullRecord().toString(), "12 250.5 2 1 0 3 10");
    cHeroTowerProperties flagged(1, 1234567.0f);
    flagged.m_flag = true;
    EXPECT_EQ(flagged.toString(), "1 1.23457e+06 0 0 1 0 ");

    for (const cHeroTowerProperties& record : {cHeroTowerProperties(), fullRecord(), flagged}) {
        // parsed starts with different values, including levels "111", so a round trip passes only
        // if fromString overwrites every field, clearing the levels for the default record.
        cHeroTowerProperties parsed(5, 5.0f, 5, 5);
        parsed.m_levels = "111";
        EXPECT_TRUE(parsed.fromString(record.toString().c_str()));
        EXPECT_EQ(parsed.toString(), record.toString());
        EXPECT_EQ(parsed.m_levels, record.m_levels);
    }
}

TEST(HeroTower, TextsItDidNotWriteLeaveTheRecordAlone)
{
    const cHeroTowerProperties before = fullRecord();
    // Rejected inputs: null or empty text, too few fields, non-numeric or nan numbers, a flag of
    // 5, levels holding a letter, and an id beyond int.
    for (const char* text : {static_cast<const char*>(nullptr), "", "abc", "1 2 3", "1 x 0 0 0 0 ", "1 2 3 4 5 6 ",
                             "1 2 3 4 0 6 1a", "1 nan 3 4 0 6 ", "99999999999 0 0 0 0 0 "}) {
        cHeroTowerProperties record = before;
        EXPECT_FALSE(record.fromString(text)) << (text != nullptr ? text : "null");
        // A failed parse leaves every field as it was, not just some of them.
        EXPECT_EQ(record, before) << (text != nullptr ? text : "null");
    }
    // One separator of any kind; the levels are one word.
    cHeroTowerProperties record;
    // Semicolons separate the fields just as spaces do; the levels word "1/0" ends at the space,
    // so "tail" is ignored.
    EXPECT_TRUE(record.fromString("4;2.5;1;0;1;2;1/0 tail"));
    EXPECT_EQ(record.m_id, 4);
    EXPECT_TRUE(record.m_flag);
    EXPECT_EQ(record.m_levels, "1/0");
}

TEST(HeroTower, LevelDigits)
{
    cHeroTowerProperties record;
    record.m_levels = "1";
    EXPECT_EQ(record.getLevel(0), 1);
    EXPECT_EQ(record.getLevel(1), -1);

    record.m_levels.clear();
    // Setting index 2 on empty levels pads the gap with '/', which reads back as -1.
    record.setLevel(2, 1);
    EXPECT_EQ(record.m_levels, "//1");
    EXPECT_EQ(record.getLevel(0), -1);
    EXPECT_EQ(record.getLevel(1), -1);
    EXPECT_EQ(record.getLevel(2), 1);

    // Setting index 1 replaces the '/' with a digit, so "0/1" becomes "001".
    record.m_levels = "0/1";
    record.setLevel(1, 0);
    EXPECT_EQ(record.m_levels, "001");
}

class HeroStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brax-hero-XXXXXX").string();
        // mkdtemp replaces the XXXXXX with a unique name and creates the directory, so parallel
        // runs do not share files.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The error_code overload keeps a cleanup failure from throwing out of TearDown.
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::string path() const { return (m_folder / "record.bin").string(); }
    // Written anew through the scrambling stream, as the program writes its files.
    std::unique_ptr<Engine::iFile> open(bool write) const
    {
        // Write mode recreates the file each time; read mode requires the file to exist already.
        return write ? std::make_unique<Engine::cCryptFile>(path(), Engine::kFileRead | Engine::kFileWrite, Engine::kFileCreateAlways)
                     : std::make_unique<Engine::cCryptFile>(path(), Engine::kFileRead, Engine::kFileOpenExisting);
    }
    std::filesystem::path m_folder;
};

TEST_F(HeroStream, SaveThenLoadThroughAFile)
{
    {
        // The inner scope closes the file before its size is checked and it is reopened;
        // save(nullptr) adds no bytes.
        auto file = open(true);
        fullRecord().save(file.get());
        cHeroTowerProperties().save(file.get());
        cHeroTowerProperties().save(nullptr);
    }
    // Each record is a 4-byte length plus its text: "12 250.5 2 1 0 3 10" is 19 characters and the
    // default record's text is 13.
    EXPECT_EQ(std::filesystem::file_size(path()), 4u + 4u + 19u + 4u + 13u) << "signature, then two records";
    auto file = open(false);
    cHeroTowerProperties first, second(3);
    first.load(file.get());
    second.load(file.get());
    EXPECT_EQ(first, fullRecord());
    EXPECT_EQ(second, cHeroTowerProperties());
    first.load(nullptr);
    EXPECT_EQ(first, fullRecord());
}

TEST_F(HeroStream, BadLengthsLeaveTheRecordAndExhaustTheStream)
{
    const std::string text = fullRecord().toString();
    // Builds a 4-byte length with the low byte first.
    const auto prefix = [](int32_t n) {
        const auto u = static_cast<uint32_t>(n);
        return std::string{static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                           static_cast<char>(u >> 24)};
    };
    // Cases: a negative length, a length of 1 MiB, a length of 40 against a 19-character text, and
    // a prefix cut to two bytes.
    for (const std::string& bytes : {prefix(-1) + text, prefix(1 << 20) + text, prefix(40) + text, std::string("\x05\x00", 2)}) {
        std::ofstream(path(), std::ios::binary | std::ios::trunc) << bytes;
        auto file = open(false);
        cHeroTowerProperties record(7);
        record.load(file.get());
        EXPECT_EQ(record, cHeroTowerProperties(7));
        char byte = 0;
        // After a bad length the load consumes the rest of the stream, so a further read gets 0
        // bytes.
        EXPECT_EQ(file->read(&byte, 1), 0) << "nothing is left for the next reader";
    }
}

} // namespace
