/*
 * Checks the key-name table and the mapping from system scancodes to the key codes it names. Edge
 * entries, gaps and out-of-range codes read as empty names, 144 of the 256 codes carry a name, and
 * each scancode that maps to a non-zero code lands on a named entry.
 */
#include <string>

#include "input_fixture.h"
#include "platform/inputfeed.h"

namespace {

TEST_F(InputTest, KeyNamesAtTheTablesEdges)
{
    struct Case {
        uint32_t code;
        const char* name;
    };
    // Gaps inside the table, such as 0x54 and 0xEE, read empty just like code 0 and every code
    // from 256 up; 0x53 and 0xB3 share one name.
    const Case cases[] = {
        {0x00, ""},          {0x01, "Esc"},         {0x1E, "A"},           {0x29, "`"},
        {0x2B, "\\"},        {0x1D, "L Ctr"},       {0x9D, "R Ctr"},       {0x2A, "L Shift"},
        {0x36, "R Shift"},   {0x38, "L Menu"},      {0xB8, "R Alt"},       {0xDB, "L Win"},
        {0xDC, "R Win"},     {0x1C, "Enter"},       {0x9C, "NumPad Enter"}, {0x53, "NumPad ."},
        {0xB3, "NumPad ."},  {0xB7, "SYSRQ"},       {0xC8, "Up"},          {0x54, ""},
        {0xED, "MediaSelect"}, {0xEE, ""},          {0xFF, ""},            {0x100 + 0x1E, ""},
        {0xFFFFFFFFu, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(input->getKeyName(c.code), c.name) << std::hex << c.code;

    int named = 0;
    for (uint32_t code = 0; code < 256; ++code)
        named += input->getKeyName(code).empty() ? 0 : 1;
    // Exactly 144 of the 256 table entries are named, and a repeat lookup after the sweep still
    // gives "A".
    EXPECT_EQ(named, 144);
    EXPECT_EQ(input->getKeyName(0x1E), "A");
}

TEST_F(InputTest, EverySystemKeyBecomesANamedKeyCode)
{
    // USB keyboard usages: A, Escape, Left Ctrl, Right Ctrl, Keypad Enter,
    // Print Screen, Right Alt, an unused usage.
    struct Case {
        uint32_t scancode;
        uint32_t keyCode;
    };
    const Case cases[] = {{4, 0x1E}, {41, 0x01}, {224, 0x1D}, {228, 0x9D}, {88, 0x9C},
                          {70, 0xB7}, {230, 0xB8}, {0, 0}, {165, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Platform::keyCodeFromScancode(c.scancode), c.keyCode) << c.scancode;

    int mapped = 0;
    for (uint32_t scancode = 0; scancode < 512; ++scancode) {
        const uint32_t code = Platform::keyCodeFromScancode(scancode);
        // Code 0 marks a scancode with no key code, so it is not counted.
        if (code == 0)
            continue;
        ++mapped;
        EXPECT_FALSE(input->getKeyName(code).empty()) << scancode;
    }
    EXPECT_GT(mapped, 120);
}

} // namespace
