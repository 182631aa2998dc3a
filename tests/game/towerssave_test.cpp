// The towers in the mid-mission save: record lengths, round trips, the walk
// down the table, and records that cannot be taken.
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "game/recordbytes.h"
#include "game/tower_fixture.h"
#include "game/towers/controltower.h"
#include "game/towers/engineer.h"
#include "ui/burn.h"

namespace {

using namespace towertest;

// Tests how the towers manager saves and loads its towers mid-mission: the exact byte lengths of
// records, byte-for-byte round trips, the walk down a tower hierarchy, and damaged or cut-short
// saves that must fail. Each test builds towers through the fixture, takes the bytes with saved(),
// and reads them back with reload(), which swaps in a fresh manager. Expected byte strings are
// built with u32() through the same record writer the save uses, so the tests compare encodings
// rather than raw integers.
class Save : public Towers {
protected:
    void SetUp() override
    {
        Towers::SetUp();
        startTowers();
    }

    // Serializes the live manager into an empty buffer and returns just its bytes, so two calls
    // can be compared for equality.
    std::string saved() const
    {
        cBuffer out;
        m_towers->save(&out);
        return out.bytes;
    }

    /** A fresh manager reads the bytes. */
    void reload(const std::string& bytes)
    {
        // The old manager is stopped and the hierarchies are reloaded before the new one is built,
        // so the load resolves tower nodes against fresh tables. The second constructor argument
        // is null, which the control-tower test below relies on when interceptor records are read
        // and dropped.
        stopTowers();
        loadTowersHierarchies();
        m_towers = std::make_unique<cTowersManager>(m_world.get(), nullptr);
        m_game.m_towersManager = m_towers.get();
        cBuffer in(bytes);
        m_towers->load(&in);
    }

    // Encodes one unsigned 32-bit value exactly as a record writer emits it, so expected bytes
    // never hard-code the count encoding.
    static std::string u32(std::uint32_t v)
    {
        cRecordWriter w;
        w.putUInt(v);
        cBuffer out;
        w.writeTo(&out);
        return out.bytes;
    }
};

TEST_F(Save, RecordLengths)
{
    // With no towers, the save holds only two zero counts: 8 bytes. Loading them gives an empty
    // manager and no failure.
    EXPECT_EQ(saved(), u32(0) + u32(0)) << "two zero counts";
    cBuffer nothing(saved());
    m_towers->load(&nothing);
    EXPECT_TRUE(m_towers->getTowers().empty());
    EXPECT_FALSE(m_towers->hasLoadFailed());

    cTowerBase* gun = add(2, cell(3, 4));
    const size_t hero = gun->getHeroProperties().toString().size();
    // The expected length for one gun is the 8 bytes of the two counts, 4 bytes for the type (the
    // failure cases damage byte 4), a length-prefixed hero text, a 4-byte depth, and then the
    // fixed tower record.
    EXPECT_EQ(saved().size(), 8 + 4 + (4 + hero) + 4 + cTowerBase::kRecordSize);
    cBuffer record;
    gun->save(&record);
    EXPECT_EQ(record.bytes.size(), 31u);
    cBuffer control;
    // The made control tower is wrapped in a unique_ptr so it is freed after saving; it is never
    // added to the manager.
    std::unique_ptr<cTowerBase>(make(1))->save(&control);
    EXPECT_EQ(control.bytes.size(), 35u) << "and a count of 0 interceptors";
    // The 4 bytes after the 31-byte base record are the interceptor count.
    EXPECT_EQ(control.bytes.substr(31), u32(0));
}

TEST_F(Save, TowersComeBackAsTheyWere)
{
    root(2)->setMaxSubLevel(2);
    cTowerBase* gun = add(2, cell(3, 4));
    gun->setLevel(1);
    gun->addExperience(4.0f);
    // 90 damage against the level-1 health of 120 leaves the 30 checked after the reload.
    gun->onHit(90.0f, cell(3, 4), kHitOrdinary);
    add(1, cell(5, 4));
    cTowerBase* engineer = add(0, cell(6, 4), root(0)->getChild(1));
    engineer->getHeroProperties().setLevel(0, 1);
    cTowerBase* ruin = add(3, cell(7, 4));
    // 500 damage kills the type-3 tower, which moves it to the destroyed list saved after the live
    // towers.
    ruin->onHit(500.0f, cVector2(), kHitOrdinary);
    engineer->setAutorepair(true);
    // One play step runs before the save, so the upgrade announcement happens here and the later
    // check can show that the reload does not announce it again.
    m_towers->handleInput(cGame::kPlayStep);
    const std::string bytes = saved();

    reload(bytes);
    ASSERT_FALSE(m_towers->hasLoadFailed());
    ASSERT_EQ(m_towers->getTowers().size(), 3u);
    ASSERT_EQ(m_towers->getDestroyedTowers().size(), 1u);
    auto it = m_towers->getTowers().begin();
    const cTowerBase& g = **it++;
    EXPECT_EQ(g.getType(), 2);
    EXPECT_EQ(g.getLevel(), 1);
    EXPECT_FLOAT_EQ(g.getHealth(), 30.0f) << "the saved health, not the level's 120";
    EXPECT_EQ(g.getExperience(), 4.0f);
    EXPECT_EQ(g.getPosition(), cell(3, 4));
    EXPECT_FALSE(g.isAutorepair());
    EXPECT_TRUE(g.getBurn().isActive()) << "a damaged tower burns again";
    EXPECT_NE(dynamic_cast<const cControlTower*>(it++->get()), nullptr);
    const cTowerBase& e = **it;
    EXPECT_NE(dynamic_cast<const cEngineer*>(&e), nullptr);
    EXPECT_EQ(e.getNode(), root(0)->getChild(1));
    EXPECT_TRUE(e.isAutorepair());
    const cTowerBase& r = *m_towers->getDestroyedTowers().front();
    EXPECT_LE(r.getHealth(), 0.0f);
    EXPECT_EQ(r.getType(), 3);

    const size_t before = plays("ready_to_upgrade");
    m_towers->handleInput(cGame::kPlayStep);
    EXPECT_EQ(plays("ready_to_upgrade"), before) << "announced before the save";
    // Saving the loaded state must give identical bytes, which covers every field the load
    // restores.
    EXPECT_EQ(saved(), bytes) << "saved again alike";
}

TEST_F(Save, ADepthPastTheDigitsWalksBranchZero)
{
    add(0, cell(3, 4), root(0)->getChild(0));
    // The engineer's hero text has no level digits, so the depth of its node is larger than the
    // digits that could choose a branch.
    ASSERT_TRUE(m_towers->getTowers().front()->getHeroProperties().m_levels.empty());
    reload(saved());
    ASSERT_EQ(m_towers->getTowers().size(), 1u);
    EXPECT_EQ(m_towers->getTowers().front()->getNode(), root(0)->getChild(0));
}

TEST_F(Save, EnemiesOnTheFieldAddNothing)
{
    add(2, cell(3, 4));
    const std::string without = saved();
    spawn(0);
    spawn(2);
    steps(10);
    EXPECT_EQ(saved(), without);
}

TEST_F(Save, RecordsThatCannotBeTakenStopTheLoad)
{
    cTowerBase* gun = add(2, cell(3, 4));
    add(0, cell(4, 4), root(0)->getChild(1))->getHeroProperties().setLevel(0, 1);
    const std::string good = saved();
    // The engineer's branch digit ends its hero record, before its depth and its own record.
    const size_t digit = good.size() - 4 - cTowerBase::kRecordSize - 4 - 1;
    ASSERT_EQ(good[digit], '1');
    const std::string gunText = gun->getHeroProperties().toString();
    cHeroTowerProperties elsewhere = gun->getHeroProperties();
    // World 5 is a single digit, like the gun's world, so the hero text keeps its length and every
    // offset computed from good still holds after the swap.
    elsewhere.m_world = 5;
    ASSERT_EQ(elsewhere.toString().size(), gunText.size());

    // The health case writes 0xFF into 4 bytes at offset 14 of the last tower record, which ends 4
    // bytes before the destroyed count. A float with all bits set is a NaN.
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* trace;
    } const cases[] = {
        {"a branch digit of 2", [&](std::string& b) { b[digit] = '2'; }, "(EE) Saved tower's branch 2 at depth 0"},
        {"a type of 7", [](std::string& b) { b[4] = 7; }, "(EE) Saved tower type 7"},
        {"a world without a table", [&](std::string& b) { b.replace(b.find(gunText), gunText.size(), elsewhere.toString()); },
         "(EE) Saved tower of type 2 has no towers table of world 5."},
        {"a health that is no number", [](std::string& b) { std::memset(&b[b.size() - 4 - 31 + 14], 0xFF, 4); },
         "(EE) Tower record is not a number."},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        m_traces.clear();
        reload(bytes);
        EXPECT_TRUE(m_towers->hasLoadFailed()) << c.what;
        // A failure partway through also drops the gun that was read before the damaged record, so
        // a failed load never leaves some towers behind.
        EXPECT_TRUE(m_towers->getTowers().empty()) << c.what << ": the towers before it go too";
        EXPECT_EQ(traced(c.trace), 1) << c.what;
    }
}

TEST_F(Save, EveryCutShortSaveFailsWithoutATower)
{
    add(1, cell(3, 4));
    add(2, cell(4, 4))->onHit(500.0f, cVector2(), kHitOrdinary);
    m_towers->handleInput(cGame::kPlayStep);
    const std::string good = saved();
    // Every prefix, from 0 bytes up to one byte short, must fail and leave both the live and the
    // destroyed lists empty.
    for (size_t n = 0; n < good.size(); ++n) {
        reload(good.substr(0, n));
        EXPECT_TRUE(m_towers->hasLoadFailed()) << n;
        EXPECT_TRUE(m_towers->getTowers().empty() && m_towers->getDestroyedTowers().empty()) << n;
    }
    reload(good);
    EXPECT_FALSE(m_towers->hasLoadFailed());
}

TEST_F(Save, AControlTowerReadsItsInterceptorRecordsOrRefusesTheCount)
{
    add(1, cell(3, 4));
    const std::string bytes = saved();
    // The control tower's record comes last, so head drops its 4-byte interceptor count and the
    // 4-byte destroyed count. Tail keeps only the destroyed count.
    const std::string head = bytes.substr(0, bytes.size() - 8);
    const std::string tail = bytes.substr(bytes.size() - 4);
    // Without an interceptors manager the one bare record (60 bytes) is read through and dropped.
    reload(head + u32(1) + std::string(60, '\0') + tail);
    EXPECT_FALSE(m_towers->hasLoadFailed());
    EXPECT_EQ(m_towers->getTowers().size(), 1u);
    // Each of these counts asks for more 60-byte records than the single one that follows, so the
    // read runs out and the load fails.
    for (const std::uint32_t count : {0xFFFFFFFFu, 2u, 1000000u}) {
        reload(head + u32(count) + std::string(60, '\0') + tail);
        EXPECT_TRUE(m_towers->hasLoadFailed()) << count;
    }
}

} // namespace
