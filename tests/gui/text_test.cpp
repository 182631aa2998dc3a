// Text widgets: prefix and suffix, the urgent pulse, and the edit box fed through the input service.

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gfx/font.h"
#include "gfx/sprite.h"
#include "gui/editbox.h"
#include "gui/text.h"
#include "text_fixture.h"

namespace {

using GuiText = TextWidgets;

// Traces the wrapping: "lvl" is looked up in the strings table, so setText("5") shows "x" + "5" +
// "level " = "x5level ". Clearing the prefix leaves the shown text alone, and only the next
// setText("6") drops it, giving "6level ".
TEST_F(GuiText, PrefixAndSuffixWrapEveryTextSetLaterEachTranslated)
{
    // Only the suffix key is in the table, so only the suffix comes back translated; the prefix
    // "x" and the XML string stay as written.
    strings->table[L"lvl"] = L"level ";
    const Engine::cXML doc = document("price", R"(string="99" string_before="x" string_after="lvl" deep="3")");
    guiText text(1, &doc, "price");
    // The XML text is shown as the font read it.
    EXPECT_EQ(text.getText(), L"99");
    EXPECT_FLOAT_EQ(text.getDeep(), 3.0f);
    text.setText(L"5");
    EXPECT_EQ(text.getText(), L"x5level ");
    text.setStringBefore(L"");
    EXPECT_EQ(text.getText(), L"x5level "); // not rebuilt until the next text
    text.setText(L"6");
    EXPECT_EQ(text.getText(), L"6level ");
}

// The widget keeps no copy of position and colour apart from its font: after each setter the font
// reports the new value. The expected width of 20 for "ab" comes from the fixture's font.
TEST_F(GuiText, ForwardsPositionAnchorAndColourToTheFont)
{
    const Engine::cXML doc = document("t", R"(position="10 20" anchor="4" string="ab")");
    guiText text(1, &doc, "t");
    ASSERT_NE(text.getFont(), nullptr);
    EXPECT_FLOAT_EQ(text.getPosition().x, 10.0f);
    EXPECT_EQ(text.getAnchor(), 4);
    text.setPosition(30.0f, 40.0f);
    EXPECT_FLOAT_EQ(text.getFont()->getPosition().y, 40.0f);
    text.setAnchorRelativeParent(true);
    EXPECT_TRUE(text.isAnchorRelativeParent());
    // A colour with a partial alpha of 0x80 reaches the font unchanged, so alpha is not forced to
    // opaque on the way.
    text.setColor(0x80FF0000u);
    EXPECT_EQ(text.getColor(), 0x80FF0000u);
    EXPECT_EQ(text.getFont()->getColor(), 0x80FF0000u);
    EXPECT_FLOAT_EQ(text.getTextWidth(), 20.0f);
}

// Both kinds are built from a name the document lacks, so neither gets a font. Every setter,
// update and render must then be a no-op: the text stays empty, the position stays at 0 and no
// quad reaches the device.
TEST_F(GuiText, AMissingElementGivesATextWithoutFontThatDoesNothing)
{
    const Engine::cXML doc = document("t", "");
    guiText text(1, &doc, "absent");
    guiTextUrgent urgent(2, &doc, "absent");
    EXPECT_EQ(text.getFont(), nullptr);
    text.setText(L"5");
    text.setPosition(1.0f, 2.0f);
    text.setColor(0xFF00FF00u);
    text.render();
    urgent.update(0.1f);
    urgent.render();
    EXPECT_EQ(text.getText(), L"");
    EXPECT_FLOAT_EQ(text.getPosition().x, 0.0f);
    // Flushes first, so any quad still queued in the renderer would show up in the recorded calls
    // before they are checked.
    scope->renderer->flush();
    EXPECT_TRUE(recordedQuads(device->calls()).empty());
}

// At speed 2 a fade takes 0.5 s each way. After the held first frame, 0.25 s brings alpha to 127,
// 0.5 s to 0 with the RGB kept, 1.0 s back to 255, and 1.25 s to 127 again. update returns the
// widget's id, 7.
TEST_F(GuiText, UrgentTextFadesOutAndInAtItsSpeed)
{
    const Engine::cXML doc = document("warn", R"(string="ab" speed="2" color="FF0000")");
    guiTextUrgent urgent(7, &doc, "warn");
    auto alpha = [&] { return urgent.getFont()->getColor() >> 24; };
    // The first frame holds full alpha.
    EXPECT_EQ(urgent.update(0.1f), 7);
    EXPECT_EQ(urgent.getFont()->getColor(), 0xFFFF0000u);
    urgent.update(0.25f);
    EXPECT_EQ(alpha(), 127u);
    urgent.update(0.25f);
    EXPECT_EQ(alpha(), 0u);
    EXPECT_EQ(urgent.getFont()->getColor(), 0x00FF0000u);
    urgent.update(0.25f);
    urgent.update(0.25f);
    EXPECT_EQ(alpha(), 255u);
    urgent.update(0.25f);
    EXPECT_EQ(alpha(), 127u);
    // reset makes the next update a held first frame again, so 0.25 s after it alpha is still 255
    // and not 127.
    urgent.reset();
    urgent.update(0.25f);
    EXPECT_EQ(alpha(), 255u);
}

// Builds edit boxes from generated XML with localized="0" and a width of 100, and feeds typed
// characters through the fake input service.
class EditBox : public TextWidgets {
protected:
    std::unique_ptr<guiEditBox> box(const std::string& attributes = "", const std::string& cursor = "")
    {
        const std::string text =
            documentText("editbox", R"(localized="0" size="100 20" )" + attributes, cursor.empty() ? "" : "<cursor " + cursor + "/>");
        // The parsed document is held by the fixture so it outlives this call. Each call to box
        // replaces the one before.
        m_doc = std::make_unique<Engine::cXML>(text.data(), text.size());
        return std::make_unique<guiEditBox>(3, m_doc.get(), "editbox");
    }
    void type(const std::wstring& text)
    {
        // Each wide character is queued as one 16-bit unit, so a surrogate half can be queued on
        // its own.
        for (wchar_t c : text)
            input->queueChar(static_cast<std::uint16_t>(c));
    }

private:
    std::unique_ptr<Engine::cXML> m_doc;
};

// With the digit filter, "a1b2" keeps "12". The unfiltered box drops 'Z', which the font cannot
// draw, both line breaks, and the lone high surrogate 0xD83D, leaving "a.".
TEST_F(EditBox, TakesOnlyTheFiltersCharactersTheFontCanDraw)
{
    auto edit = box(R"(filter="0123456789")");
    edit->onShow();
    type(L"a1b2");
    EXPECT_EQ(edit->getText(), L"12");
    // No glyph, line breaks, and a lone half of a surrogate pair are dropped.
    auto open = box();
    open->onShow();
    type(L"aZ\n\r.");
    input->queueChar(0xD83D);
    EXPECT_EQ(open->getText(), L"a.");
}

// The comments' sums give the widths: six 'w' take 96, so 'a' (10 wide) would make 106 > 100 and
// is refused. '.' (4 wide) makes exactly 100 and is taken, so the limit is inclusive. A second '.'
// would pass it.
TEST_F(EditBox, StopsAtTheBoxWidthButTakesANarrowerCharacterThatFits)
{
    auto edit = box();
    edit->onShow();
    type(L"wwwwww"); // 96 of 100
    type(L"a");      // 106: refused
    EXPECT_EQ(edit->getText(), L"wwwwww");
    type(L".");      // 100: fits exactly
    EXPECT_EQ(edit->getText(), L"wwwwww.");
    type(L".");
    EXPECT_EQ(edit->getText(), L"wwwwww.");
}

// A backspace on an empty box must not fail or add anything. After "ab" it removes only the 'b'.
TEST_F(EditBox, BackspaceRemovesTheLastCharacterAndLeavesAnEmptyBoxEmpty)
{
    auto edit = box();
    edit->onShow();
    type(L"\b");
    EXPECT_EQ(edit->getText(), L"");
    type(L"ab\b");
    EXPECT_EQ(edit->getText(), L"a");
}

// Typing counts only between onShow and onHide. A second onShow must not register a second char
// handler, and destroying a shown box must unregister its handler.
TEST_F(EditBox, TypesOnlyWhileShown)
{
    auto edit = box();
    type(L"a");
    EXPECT_EQ(edit->getText(), L"");
    edit->onShow();
    edit->onShow();
    EXPECT_EQ(input->charHandlers.size(), 1u);
    type(L"b");
    edit->onHide();
    type(L"c");
    EXPECT_EQ(edit->getText(), L"b");
    edit->onShow();
    edit.reset(); // going away while shown leaves no handler behind
    EXPECT_TRUE(input->charHandlers.empty());
}

// A typed character is appended to the displayed text, which already holds the prefix and suffix.
// They are then wrapped around it again: "pa." plus 'b' becomes "p" + "pa.b" + "." = "ppa.b.".
TEST_F(EditBox, TypingWrapsThePrefixAndSuffixAroundTheDisplayedTextAgain)
{
    auto edit = box(R"(string_before="p" string_after=".")");
    edit->onShow();
    type(L"a");
    EXPECT_EQ(edit->getText(), L"pa.");
    type(L"b");
    EXPECT_EQ(edit->getText(), L"ppa.b.");
}

// Without its element the box has no cursor, ignores typing, still returns its id 4 from update,
// and render is called with nothing to draw.
TEST_F(EditBox, WithoutItsElementItIgnoresTyping)
{
    const Engine::cXML doc = document("other", "");
    guiEditBox edit(4, &doc, "editbox");
    edit.onShow();
    type(L"ab");
    EXPECT_EQ(edit.getText(), L"");
    EXPECT_EQ(edit.getCursor(), nullptr);
    EXPECT_EQ(edit.update(1.0f), 4);
    edit.render();
}

// With the box at x 50, the text "ab" 20 wide and the box 100 wide, align 0 puts the cursor 10 in
// (half the text), align 1 20 in (after the whole text) and align 2 100 in (at the box's right
// edge). The offset is added on top and kept when the position moves to 0.
TEST_F(EditBox, CursorSitsAfterTheTextForEachAlignment)
{
    const struct {
        int align;
        float x;
    } cases[] = {{0, 50 + 10}, {1, 50 + 20}, {2, 50 + 100}};
    for (const auto& c : cases) {
        auto edit = box("position=\"50 30\" align=\"" + std::to_string(c.align) + "\"", R"(texture="cursor.raw" rect="0 0 2 16")");
        ASSERT_NE(edit->getCursor(), nullptr);
        edit->setText(L"ab");
        EXPECT_FLOAT_EQ(edit->getCursor()->getPosition().x, c.x) << "align " << c.align;
        EXPECT_FLOAT_EQ(edit->getCursor()->getPosition().y, 30.0f);
        edit->setOffset(5.0f, 7.0f);
        EXPECT_FLOAT_EQ(edit->getCursor()->getPosition().x, c.x + 5.0f) << "align " << c.align;
        EXPECT_FLOAT_EQ(edit->getCursor()->getPosition().y, 37.0f);
        edit->setPosition(0.0f, 0.0f);
        EXPECT_FLOAT_EQ(edit->getCursor()->getPosition().x, c.x - 50.0f + 5.0f) << "align " << c.align;
    }
}

// With flash 0.25 the timer starts run out, so the first update hides the cursor. It stays hidden
// for 0.125 + 0.125 s, shows, and hides again after the next 0.25 s.
TEST_F(EditBox, CursorBlinksEveryFlashPeriod)
{
    auto edit = box("", R"(texture="cursor.raw" rect="0 0 2 16" flash="0.25")");
    EXPECT_TRUE(edit->isCursorShown());
    // A new timer has run out: the first update starts the first hidden period.
    edit->update(0.01f);
    EXPECT_FALSE(edit->isCursorShown());
    edit->update(0.125f);
    EXPECT_FALSE(edit->isCursorShown());
    edit->update(0.125f);
    EXPECT_TRUE(edit->isCursorShown());
    edit->update(0.25f);
    EXPECT_FALSE(edit->isCursorShown());

    // Drawn only while shown.
    edit->setText(L"a");
    // Clears the recorded calls so only this render's quads are counted: the letter alone while
    // hidden, the letter plus the cursor once the next period shows it.
    device->clearCalls();
    edit->render();
    scope->renderer->flush();
    EXPECT_EQ(recordedQuads(device->calls()).size(), 1u);
    edit->update(0.25f);
    device->clearCalls();
    edit->render();
    scope->renderer->flush();
    EXPECT_EQ(recordedQuads(device->calls()).size(), 2u);
}

} // namespace
