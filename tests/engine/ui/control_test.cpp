/*
 * Tests cControl and its base cState. The areas covered are XML attributes, the shared render set
 * walked in depth order, moves and depth changes passed to descendants, and hit tests. Also
 * covered are sprite geometry from frame grids and animation descriptions, animation time,
 * cross-fading, mask collision, state comparison and resource reference counts. The fixture owns a
 * resource manager with the animation kind registered, plus a test::cMemFileManager serving files
 * that the tests add. Controls made here are kept in m_roots; freeControls discards each through
 * cScavenger and then frees them, which empties the render set.
 */
#include "ui/control.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/xml/memfiles.h"
#include "resource/animation.h"
#include "resource/resourcemanager.h"
#include "ui/fakes.h"
#include "ui/scavenger.h"
#include "xmldocument.h"

using Engine::cControl;
using Engine::cState;
using Engine::cVector2;

namespace {

Engine::cXML xml(const char* text) { return Engine::cXML(text, std::strlen(text)); }

// Builds an animation file with no tracks: a four-byte tag, a zero track count, then the length as
// a float in native byte order, 12 bytes in all.
std::string animFile(float length)
{
    // No tracks: enough for a resource that is counted.
    std::string bytes = "dovr";
    const uint32_t tracks = 0;
    bytes.append(reinterpret_cast<const char*>(&tracks), 4);
    bytes.append(reinterpret_cast<const char*>(&length), 4);
    return bytes;
}

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_manager = std::make_unique<Engine::cResourceManager>();
        m_manager->registerKind(Engine::kResourceAnimation, std::make_unique<Engine::tResourceKind<Engine::cAnimation>>());
    }
    void TearDown() override
    {
        uitest::freeAll({});
        m_manager.reset();
    }

    cControl* make(const char* text, Engine::cView* parent = nullptr)
    {
        const Engine::cXML node = xml(text);
        auto* control = new cControl(parent);
        control->load(&node);
        m_roots.push_back(control);
        return control;
    }

    void freeControls()
    {
        for (cControl* control : m_roots)
            Engine::cScavenger::discard(control);
        m_roots.clear();
        Engine::cScavenger::free();
    }

    uitest::cFakeTime m_time;
    test::cMemFileManager m_files;
    std::unique_ptr<Engine::cResourceManager> m_manager;
    std::vector<cControl*> m_roots;
};

// forEachView is given captureless lambdas below, so the visited controls are collected in this
// global.
std::vector<cControl*> g_drawn;

TEST_F(ControlTest, ControlsFromXmlAreDrawnInDepthOrder)
{
    const char text[] =
        R"(<ui>
             <c Visible="1" deep="5" position="10,20" size="30,40"/>
             <c Visible="1" deep="-2"/>
             <c Visible="0" deep="0"/>
             <c Visible="1" deep="5"/>
           </ui>)";
    Engine::cXML doc(text, sizeof text - 1);
    Engine::XmlNodeList nodes;
    doc.getChildren("c", nodes);
    ASSERT_EQ(nodes.size(), 4u);
    std::vector<cControl*> controls;
    for (Engine::iXML* node : nodes) {
        auto* control = new cControl(nullptr);
        control->load(node);
        controls.push_back(control);
        m_roots.push_back(control);
    }
    EXPECT_EQ(controls[0]->getPosition(), cVector2(10, 20));
    EXPECT_EQ(controls[0]->getSize(), cVector2(30, 40));
    // The hidden control never enters the render set, so four loaded controls give three entries.
    EXPECT_EQ(cControl::getRenderSetSize(), 3u);

    g_drawn.clear();
    cControl::forEachView([](cControl* c) { g_drawn.push_back(c); });
    // Controls of equal depth come in address order, so the two at depth 5 are ranked by pointer.
    cControl* const deep5a = std::min(controls[0], controls[3]);
    cControl* const deep5b = std::max(controls[0], controls[3]);
    EXPECT_EQ(g_drawn, (std::vector<cControl*>{controls[1], deep5a, deep5b}));

    // Re-layering keeps the set ordered; a control hidden through its parent
    // is dropped at the next walk.
    controls[1]->setDeep(9.0f);
    auto* parent = new cControl(nullptr);
    m_roots.push_back(parent);
    parent->show();
    auto* child = new cControl(parent);
    child->show();
    EXPECT_EQ(cControl::getRenderSetSize(), 5u);
    parent->hide();
    g_drawn.clear();
    cControl::forEachView([](cControl* c) { g_drawn.push_back(c); });
    EXPECT_EQ(g_drawn, (std::vector<cControl*>{deep5a, deep5b, controls[1]}));
    freeControls();
    EXPECT_EQ(cControl::getRenderSetSize(), 0u);
}

TEST_F(ControlTest, MovingAndRelayeringCarryTheDescendants)
{
    auto* root = new cControl(nullptr);
    m_roots.push_back(root);
    auto* child = new cControl(root);
    auto* grandchild = new cControl(child);
    child->setPosition(cVector2(5, 5));
    grandchild->setDeep(1.0f);
    // Moves and depth changes carry every descendant by the same delta. The child's move took the
    // grandchild to (5,5), and the root's shift of (10,-10) takes both to (15,-5). The root's
    // depth 3 adds to the grandchild's 1 to give 4.
    root->setPosition(cVector2(10, -10));
    root->setDeep(3.0f);
    EXPECT_EQ(child->getPosition(), cVector2(15, -5));
    EXPECT_EQ(grandchild->getPosition(), cVector2(15, -5));
    EXPECT_FLOAT_EQ(child->getDeep(), 3.0f);
    EXPECT_FLOAT_EQ(grandchild->getDeep(), 4.0f);
    freeControls();
}

TEST_F(ControlTest, HitTestIncludesTheEdgesAndFollowsTheAngle)
{
    auto* control = make(R"(<c position="100,100" size="10,20"/>)");
    struct Case {
        float angle;
        cVector2 point;
        bool hit;
    };
    // The position is the centre of the box: 10 × 20 at (100,100) spans x 95..105 and y 90..110,
    // edges included. Turned 90 degrees the box spans x 90..110 and y 95..105, so y 106 misses and
    // x 110 hits.
    const Case cases[] = {
        {0.0f, {95.0f, 100.0f}, true},    {0.0f, {105.0f, 110.0f}, true},  {0.0f, {94.99f, 100.0f}, false},
        {0.0f, {100.0f, 110.01f}, false}, {0.0f, {100.0f, 90.0f}, true},   {90.0f, {110.0f, 100.0f}, true},
        {90.0f, {100.0f, 106.0f}, false}, {90.0f, {100.0f, 105.0f}, true},
    };
    for (const Case& c : cases) {
        control->setAngle(c.angle);
        EXPECT_EQ(control->hitTest(c.point), c.hit) << c.angle << " " << c.point.x << "," << c.point.y;
    }
    freeControls();
}

TEST_F(ControlTest, LoadReadsTheLookWithUnitsAndTileFlag)
{
    auto* control = make(R"(<c tile="8,8" pitch="90" yaw="180" angle="45" color="80FF0000" alpha="0.25"
                               scale="1,2,3" InverceX="1" RenderType="0x21" AnimBlendTime="0.5"/>)");
    // The tile attribute sets the 0x200 bit on top of RenderType 0x21, and an unparsable
    // RenderType leaves only that bit. Pitch and yaw are read in degrees and kept in radians,
    // while angle stays in degrees.
    EXPECT_EQ(control->getRenderType(), 0x221u);
    EXPECT_NEAR(control->getPitch(), 1.5707963f, 1e-6f);
    EXPECT_NEAR(control->getYaw(), 3.1415927f, 1e-6f);
    EXPECT_FLOAT_EQ(control->getAngle(), 45.0f);
    EXPECT_FLOAT_EQ(control->getColor().r, 1.0f);
    EXPECT_FLOAT_EQ(control->getAlpha(), 0.25f);
    EXPECT_EQ(control->getScale(), Engine::cVector3(1, 2, 3));
    EXPECT_TRUE(control->getInverseX());
    EXPECT_FLOAT_EQ(control->getAnimBlendTime(), 0.5f);

    auto* plain = make(R"(<c tile="8,8" RenderType="abc"/>)");
    EXPECT_EQ(plain->getRenderType(), 0x200u);
    freeControls();
}

TEST_F(ControlTest, SpritesFollowFrameGridMirroringAndTransparency)
{
    auto* control = make(R"(<c Visible="1" position="50,60" size="20,10" frames_count="10" anim_columns="3"
                               anim_rows="3" anim_length="9" InverceX="1"/>)");
    EXPECT_EQ(control->getAnimFramesCount(), 9u);  // capped at columns x rows
    // Frame 4 in a 3-wide grid is column 4 % 3 = 1 and row 4 / 3 = 1. So u covers 1/3..2/3,
    // reversed by InverceX, and v covers 1/3..2/3. The 20 × 10 sprite centred at (50,60) spans x
    // 40..60 and y 55..65.
    control->setFrame(4);
    const Engine::cSpriteRecord& sprite = control->getSprite();
    EXPECT_FLOAT_EQ(sprite.u0, 2.0f / 3.0f);  // column 1, mirrored
    EXPECT_FLOAT_EQ(sprite.u1, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(sprite.v0, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(sprite.v1, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(sprite.corners[0].x, 40.0f);
    EXPECT_FLOAT_EQ(sprite.corners[0].y, 55.0f);
    EXPECT_FLOAT_EQ(sprite.corners[3].x, 60.0f);
    EXPECT_FLOAT_EQ(sprite.corners[3].y, 65.0f);
    EXPECT_EQ(sprite.corners[0].color, 0xFFFFFFFFu);

    // The whole tree fades with its root's transparency.
    auto* child = make(R"(<c Visible="1"/>)", control);
    control->hide();
    control->show();
    child->setAlpha(0.5f);
    m_time.step = 0.05f;
    control->setTransparencySpeed(10.0f);
    // One step of 0.05 s at speed 10 lowers the root's factor by 0.5. Combined with the child's
    // own 0.5, the child's colour gets an alpha byte of 64.
    control->fadeOut();
    Engine::stepViews();
    EXPECT_EQ(child->getSprite().corners[0].color >> 24, 64u);  // 0.5 x 0.5
    freeControls();
}

TEST_F(ControlTest, AnimationTimeWrapsOrEnds)
{
    struct cEndProbe : cControl {
        using cControl::cControl;
        void onAnimationEnd() override { ++ends; }
        int ends = 0;
    };
    auto* once = new cEndProbe(nullptr);
    m_roots.push_back(once);
    const Engine::cXML node = xml(R"(<c frames_count="4" anim_columns="4" anim_length="2" anim_loop="0"/>)");
    once->load(&node);
    // Four frames over 2 s give 0.5 s each. Without looping, a time of 3 is held at the end value
    // 2, the last frame 3 is shown, and onAnimationEnd runs once.
    once->setAnimTime(3.0f);
    once->getSprite();
    EXPECT_EQ(once->ends, 1);
    EXPECT_FLOAT_EQ(once->getAnimTime(), 2.0f);
    EXPECT_EQ(once->getFrame(), 3u);

    auto* looping = make(R"(<c frames_count="4" anim_columns="4" anim_length="2"/>)");
    // Looping times wrap into 0..2, so 4.5 gives 0.5 and −0.5 gives 1.5. wrapFrame likewise takes
    // frame 5 to 5 % 4 = 1 when looping, and holds it at the last frame 3 otherwise.
    const float times[][2] = {{4.5f, 0.5f}, {-0.5f, 1.5f}, {1.0f, 1.0f}};
    for (const auto& t : times) {
        looping->setAnimTime(t[0]);
        looping->getSprite();
        EXPECT_FLOAT_EQ(looping->getAnimTime(), t[1]) << t[0];
    }
    EXPECT_EQ(looping->wrapFrame(5), 1u);
    EXPECT_EQ(once->wrapFrame(5), 3u);
    freeControls();
}

TEST_F(ControlTest, DoubleFrameRenderingCrossFadesNeighbours)
{
    auto* control = make(R"(<c Visible="1" frames_count="4" anim_columns="4" anim_length="4" DoubleAnimRender="1"/>)");
    // With 1 s per frame, time 1.5 shows frame 1 while the blend sprite draws frame 2, whose u0 is
    // 2/4.
    control->setAnimTime(1.5f);  // middle of frame 1
    ASSERT_TRUE(control->getDoubleAnimRender());
    EXPECT_EQ(control->getSprite().corners[0].color >> 24, 255u);
    EXPECT_EQ(control->getBlendSprite().corners[0].color >> 24, 255u);
    EXPECT_FLOAT_EQ(control->getBlendSprite().u0, 0.5f);
    control->setAnimTime(3.0f);  // start of the last frame: the next one is frame 0, invisible
    EXPECT_EQ(control->getSprite().corners[0].color >> 24, 255u);
    EXPECT_EQ(control->getBlendSprite().corners[0].color >> 24, 0u);
    EXPECT_FLOAT_EQ(control->getBlendSprite().u0, 0.0f);
    freeControls();
}

TEST_F(ControlTest, MultiSpriteModeYieldsOneSprite)
{
    auto* control = make(R"(<c MultiSprites="1" size="4,4"/>)");
    EXPECT_EQ(control->getSprites().size(), 1u);
    EXPECT_EQ(&control->getSprite(), &control->getSprites().front());
    freeControls();
}

TEST_F(ControlTest, MaskCollision)
{
    auto* a = make(R"(<c position="0,0" size="4,4"/>)");
    auto* b = make(R"(<c position="100,0" size="4,4"/>)");
    // With both masks null, collide reports a hit even for boxes 100 apart.
    EXPECT_TRUE(cControl::collide(*a, *b, nullptr, nullptr));
    const Engine::AlphaMask solid(4, std::vector<bool>(4, true));
    const Engine::AlphaMask clear(4, std::vector<bool>(4, false));
    EXPECT_FALSE(cControl::collide(*a, *b, &solid, &solid));
    b->setPosition(cVector2(3, 0));
    // Moved to x 3, b overlaps a's last column. A clear mask on either side prevents the hit,
    // while a null mask on one side still gives one.
    EXPECT_TRUE(cControl::collide(*a, *b, &solid, &solid));
    EXPECT_FALSE(cControl::collide(*a, *b, &solid, &clear));
    EXPECT_TRUE(cControl::collide(*a, *b, &solid, nullptr));
    freeControls();
}

TEST_F(ControlTest, StatesDifferByDescriptionButNotByFrameList)
{
    cState a;
    cState b;
    EXPECT_FALSE(a != b);
    // The size of the frame list is left out of the comparison, while grid settings such as
    // anim_columns count.
    b.resizeFrameList(3);
    EXPECT_FALSE(a != b);

    const Engine::cXML grid = xml(R"(<c anim_columns="2"/>)");
    b.load(&grid);
    EXPECT_TRUE(a != b);
    a.load(&grid);
    EXPECT_TRUE(a == b);

    // Frame sizes compare component-wise.
    m_files.add("size_a.xml", R"(<a frame_size="4,8" count="0"/>)");
    m_files.add("size_b.xml", R"(<a frame_size="4,9" count="0"/>)");
    const Engine::cXML withA = xml(R"(<c AnimXML="size_a.xml"/>)");
    const Engine::cXML withB = xml(R"(<c AnimXML="size_b.xml"/>)");
    a.load(&withA);
    b.load(&withB);
    EXPECT_TRUE(a != b);
    b.load(&withA);
    EXPECT_FALSE(a != b);
}

TEST_F(ControlTest, AnimationDescriptionFramesComeInElementNameOrder)
{
    m_files.add("anim/walk.xml",
                R"(<anim frame_size="32,16" texture="" count="3">
                     <f2 frame_offset="2,2" rect="20,0,30,10"/>
                     <f0 frame_offset="0,1" rect="0,0,10,10"/>
                     <f1 frame_offset="1,0" rect="10,0,20,12"/>
                   </anim>)");
    auto* control = make(R"(<c Visible="1" AnimXML="anim/walk.xml" size="64,32" anim_length="3"/>)");
    // Frames are ordered by element name, f0, f1, f2, not by their order in the file. A
    // description makes the grid one column wide and leaves the atlas index at -1.
    ASSERT_EQ(control->getFrameListSize(), 3u);
    const auto& frames = control->getFrameList();
    EXPECT_EQ(frames[0].offset, cVector2(0, 1));
    EXPECT_EQ(frames[1].rect.bottom, 12.0f);
    EXPECT_EQ(frames[2].rect.left, 20.0f);
    EXPECT_EQ(control->getFrameSize(), cVector2(32, 16));
    EXPECT_EQ(control->getAnimColumns(), 1u);
    EXPECT_EQ(control->getAtlasInfo().atlasIndex, -1);

    // Frame 1 at double scale: offset (1, 0), rectangle 10 x 12.
    control->setFrame(1);
    const Engine::cSpriteRecord& sprite = control->getSprite();
    // The control is 64 × 32 over a 32 × 16 frame, which gives the scale of 2. The rectangle's
    // halves 5 and 6, with the negated x offset, give a left edge of 2 × (−1 − 5) = −12 and a
    // bottom of 2 × 6 = 12.
    EXPECT_FLOAT_EQ(sprite.corners[0].x, 2.0f * (-1.0f - 5.0f));
    EXPECT_FLOAT_EQ(sprite.corners[3].y, 2.0f * 6.0f);

    // A later load without AnimXML keeps drawing from the list.
    const Engine::cXML grid = xml(R"(<c frames_count="3" anim_columns="3"/>)");
    // Only the cState part is reloaded, and the grid attributes keep the frame list. So frame 2,
    // with offset 2 and width 10, gives 2 × (−2 − 5) = −14.
    control->cState::load(&grid);
    EXPECT_EQ(control->getFrameListSize(), 3u);
    control->setFrame(2);
    EXPECT_FLOAT_EQ(control->getSprite().corners[0].x, 2.0f * (-2.0f - 5.0f));
    freeControls();
}

TEST_F(ControlTest, DescriptionWithAWrongCountIsCutToItsFrames)
{
    m_files.add("bad.xml", R"(<anim count="7"><f rect="0,0,1,1"/></anim>)");
    cState state;
    const Engine::cXML node = xml(R"(<c AnimXML="bad.xml"/>)");
    state.load(&node);
    // The count of 7 is cut to the single frame element, and the animation frame count follows.
    EXPECT_EQ(state.getFrameListSize(), 1u);
    EXPECT_EQ(state.getAnimFramesCount(), 1u);
}

TEST_F(ControlTest, LoadingTwiceReleasesTheFirstResources)
{
    m_files.add("a.anim", animFile(1.0f));
    m_files.add("b.anim", animFile(2.0f));
    const Engine::cXML first = xml(R"(<c Animation="a.anim"/>)");
    const Engine::cXML second = xml(R"(<c Animation="b.anim"/>)");
    {
        cState state;
        state.load(&first);
        ASSERT_NE(state.getAnimation(), nullptr);
        Engine::cAnimation* a = state.getAnimation();
        // load takes one reference and copying the state takes another. Reloading gives the old
        // animation back, and a load with no animation also clears the texture and the atlas
        // index.
        EXPECT_EQ(a->getRefCount(), 1);
        cState copy(state);
        EXPECT_EQ(a->getRefCount(), 2);
        state.load(&second);
        EXPECT_EQ(a->getRefCount(), 1);
        const Engine::cXML none = xml("<c/>");
        copy.load(&none);
        EXPECT_EQ(a->getRefCount(), 0);
        EXPECT_EQ(copy.getAnimation(), nullptr);
        EXPECT_EQ(copy.getTexture(), nullptr);
        EXPECT_EQ(copy.getAtlasInfo().atlasIndex, -1);
    }
    // Destroying the states at the end of the scope releases b.anim as well.
    EXPECT_FALSE(m_manager->findResource("b.anim")->isUsed());
}

} // namespace
