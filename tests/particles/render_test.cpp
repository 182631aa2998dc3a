// Drawing through the recording device: batches, blend changes, quads and colours.
#include <tuple>

#include <gtest/gtest.h>

#include "Random.h"
#include "emitter_fixtures.h"
#include "tga_fixtures.h"

using namespace PfxParticles;
using namespace PfxTest;

namespace {

/** A layer that bursts count particles once. */
PfxWriter::Layer burstLayer(const std::string& name, uint32_t count)
{
    // Starts from a plain layer, then flags = 1 with burstCount switches it to the one-off burst;
    // the tests below rely on every particle appearing on the first Move.
    PfxWriter::Layer l = plainLayer(name, 0.0f, 100.0f);
    l.flags = 1;
    l.burstCount = count;
    return l;
}

// Adapts a std::vector to IPfxEmitterList so RenderEmitters can be handed any chosen set of
// emitters; GetEmitter indexes the vector directly, so callers must keep i within [0, GetCount()).
struct EmitterList final : IPfxEmitterList {
    std::vector<IPfxParticleEmitter*> emitters;
    int32_t GetCount() override { return static_cast<int32_t>(emitters.size()); }
    IPfxParticleEmitter* GetEmitter(int32_t i) override { return emitters[static_cast<size_t>(i)]; }
};

} // namespace

TEST(PfxRender, BatchesSplitAtTheLibrarysBatchSize)
{
    SeedParticleRandom(20);
    PfxWriter::Emitter e = plainEmitter("fx");
    e.layers.push_back(burstLayer("many", 3000));
    Scene scene(effectOf(e));
    auto emitter = scene.emitter();
    // One 0.02 step at the origin fires the burst, so all 3000 particles exist before drawing.
    emitter->Move(0.0f, 0.02f, 0, 0, 0, 1);
    // Clears whatever setup recorded, so the counts below see only the render's own calls.
    scene.device.clear();

    // Only full batches are drawn during the render: 3000 quads give one draw of 2048 and leave
    // 3000 - 2048 = 952 quads, that is 952 * 4 vertices, pending in the kit.
    EXPECT_EQ(emitter->RenderAll(), 3000);
    ASSERT_EQ(scene.device.draws.size(), 1u);
    EXPECT_EQ(scene.device.draws[0].quads, 2048u);
    EXPECT_EQ(scene.kit().m_nPendingVertices, 952 * 4);
    // Flushing draws the pending remainder as a second batch and empties the pending count.
    scene.library->FlushQuads();
    ASSERT_EQ(scene.device.draws.size(), 2u);
    EXPECT_EQ(scene.device.draws[1].quads, 952u);
    EXPECT_EQ(scene.kit().m_nPendingVertices, 0);
}

TEST(PfxRender, ABlendChangeFlushesAndEqualBlendsShareABatch)
{
    SeedParticleRandom(21);
    PfxWriter::Emitter e = plainEmitter("fx");
    e.layers.push_back(burstLayer("glow", 3)); // additive
    PfxWriter::Layer smoke = burstLayer("smoke", 2);
    smoke.additive = false;
    e.layers.push_back(smoke);
    e.layers.push_back(burstLayer("sparks", 4)); // additive again
    Scene scene(effectOf(e));
    auto emitter = scene.emitter();
    emitter->Move(0.0f, 0.02f, 0, 0, 0, 1);
    scene.device.clear();
    emitter->RenderAll();
    scene.library->FlushQuads();
    const std::vector<std::string> expected = {"blend 4 1", "texture", "draw 3", "blend 4 5",
                                               "texture", "draw 2",  "blend 4 1", "texture", "draw 4"};
    EXPECT_EQ(scene.device.log, expected);
    EXPECT_EQ(scene.device.draws[1].destination, static_cast<uint32_t>(BLEND_INVSRCALPHA));

    // Two emitters whose layers blend alike share one batch.
    scene.device.clear();
    auto second = scene.emitter();
    second->Move(0.0f, 0.02f, 0, 0, 0, 1);
    // Freeing layer 1 (smoke) on both emitters leaves only additive layers, so no blend change
    // occurs between them and 2 * (3 + 4) = 14 quads reach one draw.
    emitter->GetLayer(1).FreeAll(true); // leave only additive layers
    second->GetLayer(1).FreeAll(true);
    emitter->RenderAll();
    second->RenderAll();
    scene.library->FlushQuads();
    ASSERT_EQ(scene.device.draws.size(), 1u);
    EXPECT_EQ(scene.device.draws[0].quads, 14u);
}

TEST(PfxRender, QuadCornersColoursAndVisibility)
{
    SeedParticleRandom(22);
    PfxWriter::Emitter e = plainEmitter("fx");
    PfxWriter::Layer l = burstLayer("dot", 1);
    // One colour key with red 1, green 0.5 and blue 0 at full alpha; 0.5 becomes 0x80, so it packs
    // to 0xFFFF8000 with colorOrder 0 and 0xFF0080FF with the red and blue bytes swapped under
    // colorOrder 1.
    l.colors = {{0, 1, 0.5f, 0, 1}};
    e.layers.push_back(l);
    Scene scene(effectOf(e));
    auto emitter = scene.emitter();
    // Moving to (5, 6) spawns the particle there; position and scale set afterwards act only when
    // drawing.
    emitter->Move(0.0f, 0.02f, 5, 6, 0, 1);
    emitter->SetPosition(10, 20, 0);
    emitter->SetScale(2.0f);
    // Keeps a reference to the single particle so later steps can change its opacity and liveness
    // directly.
    CPfxParticle& p = *emitter->GetLayer(0).m_pHead;

    for (int32_t order : {0, 1}) {
        scene.device.clear();
        scene.device.colorOrder = order;
        ASSERT_EQ(emitter->RenderAll(), 1);
        scene.library->FlushQuads();
        ASSERT_EQ(scene.device.draws.size(), 1u);
        const auto& bytes = scene.device.draws[0].vertices;
        // Four vertices of 24 bytes each per quad.
        ASSERT_EQ(bytes.size(), 4u * 24u);
        // No shape: a 128-unit square (half size 64) around the particle, scaled, then offset.
        const float corners[4][4] = {{-64, -64, 0, 0}, {64, -64, 1, 0}, {64, 64, 1, 1}, {-64, 64, 0, 1}};
        for (size_t i = 0; i < 4; ++i) {
            const Vertex v = vertexAt(bytes, i);
            // Example, corner 0: (5 - 64) * 2 + 10 = -108.
            EXPECT_FLOAT_EQ(v.x, (5 + corners[i][0]) * 2 + 10) << i;
            EXPECT_FLOAT_EQ(v.y, (6 + corners[i][1]) * 2 + 20) << i;
            EXPECT_EQ(v.u, corners[i][2]);
            EXPECT_EQ(v.v, corners[i][3]);
            EXPECT_EQ(v.color, order == 0 ? 0xFFFF8000u : 0xFF0080FFu);
        }
        // With no shape the draw binds no texture.
        EXPECT_EQ(scene.device.draws[0].texture, nullptr);
    }

    // The tint multiplies and is clamped; half opacity halves alpha.
    scene.device.clear();
    scene.device.colorOrder = 0;
    // Red is already 1, so a red tint of 2 clamps at 0xFF, while half opacity gives alpha 0x80.
    emitter->SetTint(2.0f, 1.0f, 1.0f, 1.0f);
    p.m_fOpacity = 0.5f;
    emitter->RenderAll();
    scene.library->FlushQuads();
    EXPECT_EQ(vertexAt(scene.device.draws[0].vertices, 0).color, 0x80FF8000u);

    // Nearly transparent and dead particles are not drawn; a zero tint alpha draws nothing at all.
    for (auto [opacity, alive, tintAlpha, drawn] :
         {std::tuple{0.01f, 1, 1.0f, 0}, {0.0101f, 1, 1.0f, 1}, {1.0f, 0, 1.0f, 0}, {1.0f, 1, 0.0f, 0}}) {
        p.m_fOpacity = opacity;
        p.m_bAlive = static_cast<uint8_t>(alive);
        emitter->SetTint(1, 1, 1, tintAlpha);
        EXPECT_EQ(emitter->RenderAll(), drawn) << opacity << " " << alive << " " << tintAlpha;
        // Flushes on every pass so no pending quad carries over into the next case's count.
        scene.library->FlushQuads();
    }
}

TEST(PfxRender, BudgetDrawsTheNewestOrAThinnedSelection)
{
    SeedParticleRandom(23);
    PfxWriter::Emitter e = plainEmitter("fx");
    e.layers.push_back(plainLayer("dots", 50.0f, 100.0f));
    Scene scene(effectOf(e));
    auto emitter = scene.emitter();
    // One 1.0 step yields the 50 particles the next line asserts.
    emitter->Move(0.0f, 1.0f, 0, 0, 0, 1);
    ASSERT_EQ(emitter->GetNumParticles(), 50);
    // Render's first argument caps the number drawn: 0 draws none and 10 draws exactly 10, while
    // mode 1 picks a thinned, randomly drawn selection whose size the test only bounds.
    EXPECT_EQ(emitter->Render(0, 0), 0);
    EXPECT_EQ(emitter->Render(10, 0), 10);
    const int32_t thinned = emitter->Render(10, 1);
    EXPECT_GT(thinned, 0);
    EXPECT_LT(thinned, 30);
    scene.library->FlushQuads();
}

TEST(PfxRender, RenderEmittersJoinsLayersIntoSharedBatches)
{
    SeedParticleRandom(24);
    PfxWriter::Emitter e = plainEmitter("fx");
    e.layers.push_back(burstLayer("a", 3));
    e.layers.push_back(burstLayer("b", 2));
    Scene scene(effectOf(e));
    // The middle emitter is never moved, so it has no particles and contributes nothing to the
    // joined batch.
    auto first = scene.emitter(), empty = scene.emitter(), third = scene.emitter();
    first->Move(0.0f, 0.02f, 0, 0, 0, 1);
    third->Move(0.0f, 0.02f, 100, 0, 0, 1);
    EmitterList list;
    list.emitters = {first.get(), empty.get(), third.get()};
    scene.device.clear();
    // Two layers of 3 + 2 particles on each of the two moved emitters give 10 quads, all in one
    // draw.
    EXPECT_EQ(scene.file->RenderEmitters(&list), 10);
    scene.library->FlushQuads();
    ASSERT_EQ(scene.device.draws.size(), 1u);
    EXPECT_EQ(scene.device.draws[0].quads, 10u);
    // Oldest first across the joined lists (the last emitter's first); each particle keeps
    // its own emitter's position, and the lists are apart again afterwards.
    EXPECT_FLOAT_EQ(vertexAt(scene.device.draws[0].vertices, 0).x, 36.0f);
    EXPECT_FLOAT_EQ(vertexAt(scene.device.draws[0].vertices, 12).x, -64.0f);
    // After rendering, each layer's list must be closed at both ends again and its tail must point
    // back to its own layer.
    for (auto* emitter : {first.get(), third.get()}) {
        for (int32_t j = 0; j < 2; ++j) {
            CPfxParticleLayer& layer = emitter->GetLayer(j);
            EXPECT_EQ(layer.m_pHead->pPrev, nullptr);
            EXPECT_EQ(layer.m_pTail->pNext, nullptr);
            EXPECT_EQ(layer.m_pTail->pLayer, &layer);
        }
    }
    list.emitters = {third.get()};
    // A list holding only the third emitter draws its 5 particles; an empty list draws none.
    EXPECT_EQ(scene.file->RenderEmitters(&list), 5);
    list.emitters.clear();
    EXPECT_EQ(scene.file->RenderEmitters(&list), 0);
    scene.library->FlushQuads();
}

TEST(PfxRender, ATextureChangeDrawsThePendingQuadsFirst)
{
    PfxWriter::Effect effect;
    PfxWriter::Shape shape;
    shape.name = "two";
    shape.id = 1;
    shape.frames = {{solidTga32(2, 2, 1, 2, 3, 4), 16, 8}, {solidTga32(1, 1, 5, 6, 7, 8), 4, 4}};
    effect.shapes.push_back(shape);
    PfxWriter::Emitter e = plainEmitter("fx");
    PfxWriter::Layer l = burstLayer("dots", 2);
    l.shapeId = 1;
    e.layers.push_back(l);
    effect.emitters.push_back(e);
    Scene scene(effect);
    SeedParticleRandom(25);
    auto emitter = scene.emitter();
    emitter->Move(0.0f, 0.02f, 0, 0, 0, 1);
    CPfxParticleLayer& layer = emitter->GetLayer(0);
    layer.m_pHead->m_nFrame = 1; // the newest shows the second frame
    scene.device.clear();
    emitter->RenderAll();
    scene.library->FlushQuads();
    // The frame change makes the first quad draw before the next texture is bound, so the log
    // shows two draws of one quad each.
    const std::vector<std::string> expected = {"blend 4 1", "texture", "draw 1", "texture", "texture", "draw 1"};
    EXPECT_EQ(scene.device.log, expected);
    ASSERT_EQ(scene.device.draws.size(), 2u);
    EXPECT_NE(scene.device.draws[0].texture, scene.device.draws[1].texture);
    // The first frame is 16 x 8: a 32 x 16 quad.
    const Vertex a = vertexAt(scene.device.draws[0].vertices, 0), c = vertexAt(scene.device.draws[0].vertices, 2);
    EXPECT_FLOAT_EQ(c.x - a.x, 32.0f);
    EXPECT_FLOAT_EQ(c.y - a.y, 16.0f);
}

TEST(PfxRender, ASizeFactorSizesQuadsWhereTheyAreAndReachesNestedEmitters)
{
    SeedParticleRandom(26);
    PfxWriter::Emitter trail = plainEmitter("trail");
    trail.layers.push_back(burstLayer("puff", 1));
    PfxWriter::Layer carrier = burstLayer("dot", 1);
    carrier.nested = {trail};
    PfxWriter::Emitter e = plainEmitter("fx");
    e.layers.push_back(carrier);
    Scene scene(effectOf(e));
    auto emitter = scene.emitter();
    emitter->Move(0.0f, 0.02f, 5, 6, 0, 1);
    // The second step lets the dot's nested emitter emit its puff, hence two particles in total.
    emitter->Move(0.02f, 0.02f, 5, 6, 0, 1);
    CPfxParticleLayer& layer = emitter->GetLayer(0);
    ASSERT_EQ(layer.m_nLive, 1);
    ASSERT_EQ(emitter->GetNumParticles(), 2) << "the dot and the puff of its nested emitter";
    emitter->SetPosition(10, 20, 0);
    emitter->SetScale(2.0f);

    for (float size : {1.0f, 0.5f}) {
        emitter->SetSizeFactor(size);
        EXPECT_EQ(emitter->GetSizeFactor(), size);
        scene.device.clear();
        ASSERT_EQ(emitter->RenderAll(), 2);
        scene.library->FlushQuads();
        ASSERT_EQ(scene.device.draws.size(), 1u);
        // Both quads around (5, 6), the nested one first: half size 64 times the root's
        // factor, then each emitter's own draw scale (the nested one's is 1) and the offset.
        for (size_t quad = 0; quad < 2; ++quad) {
            // The nested quad comes first and is drawn with its own scale of 1; the root's quad
            // uses the root's draw scale of 2.
            const float k = quad == 0 ? 1.0f : 2.0f;
            const Vertex a = vertexAt(scene.device.draws[0].vertices, quad * 4);
            const Vertex c = vertexAt(scene.device.draws[0].vertices, quad * 4 + 2);
            // Example at size 0.5 for the root quad: (5 - 32) * 2 + 10 = -44.
            EXPECT_FLOAT_EQ(a.x, (5 - 64 * size) * k + 10) << size << " quad " << quad;
            EXPECT_FLOAT_EQ(c.y, (6 + 64 * size) * k + 20) << size << " quad " << quad;
            EXPECT_FLOAT_EQ((a.x + c.x) / 2, 5 * k + 10) << "the centre stays: " << size;
        }
        // The quad builder outside the drawing loop sizes alike.
        uint8_t built[4 * 24];
        // BuildQuadXYZ fills the same 4 * 24 bytes for one particle without going through a
        // render.
        layer.BuildQuadXYZ(*layer.m_pHead, built);
        EXPECT_FLOAT_EQ(vertexAt(std::vector<uint8_t>(built, built + sizeof built), 0).x, (5 - 64 * size) * 2 + 10);
    }
}

TEST(PfxRender, AFailedCopyThrowsTheDevicesCodeAndKeepsThePendingQuads)
{
    SeedParticleRandom(27);
    PfxWriter::Emitter e = plainEmitter("fx");
    e.layers.push_back(burstLayer("few", 3));
    PfxWriter::Emitter full = plainEmitter("full");
    // With the 3 quads already pending, 2045 of these 2046 quads fill the 2048-quad batch, which
    // forces a copy to the device during this render.
    full.layers.push_back(burstLayer("many", 2046));
    PfxWriter::Effect effect = effectOf(e);
    effect.emitters.push_back(full);
    Scene scene(effect);
    auto few = scene.emitter("fx"), many = scene.emitter("full");
    few->Move(0.0f, 0.02f, 0, 0, 0, 1);
    many->Move(0.0f, 0.02f, 0, 0, 0, 1);
    scene.device.clear();
    ASSERT_EQ(few->RenderAll(), 3);
    ASSERT_EQ(scene.kit().m_nPendingVertices, 12);

    // The second render fills the batch (3 + 2045 quads) and its copy fails.
    scene.device.copyResult = -5;
    try {
        many->RenderAll();
        FAIL() << "no exception";
    } catch (const PfxGraphics::CPfxGraphicsException& error) {
        EXPECT_STREQ(error.GetMessage(), "Can't copy data to particles vertex buffer");
        EXPECT_EQ(error.GetCode(), -5);
    }
    // The failed render's quads are dropped and the 12 vertices pending before it remain.
    EXPECT_EQ(scene.kit().m_nPendingVertices, 12) << "as before the failed render";
    EXPECT_TRUE(scene.device.draws.empty());
    // Once copying succeeds again, the earlier 3 quads draw on flush.
    scene.device.copyResult = 0;
    scene.library->FlushQuads();
    ASSERT_EQ(scene.device.draws.size(), 1u);
    EXPECT_EQ(scene.device.draws[0].quads, 3u) << "the quads pending before it are drawn later";
}

TEST(PfxRender, AttachedParticlesFollowTheirEmittersMoveByTheirShare)
{
    // The attach share decides how much of the emitter's later move the drawn quad follows: the
    // centre lands at 10 + 100 * attach, e.g. 60 for 0.5, and at y = 30 - 20 * attach.
    for (float attach : {0.0f, 0.5f, 1.0f}) {
        SeedParticleRandom(28);
        PfxWriter::Emitter e = plainEmitter("fx");
        PfxWriter::Layer l = burstLayer("dot", 1);
        l.attach = attach;
        e.layers.push_back(l);
        Scene scene(effectOf(e));
        auto emitter = scene.emitter();
        emitter->Move(0.0f, 0.02f, 10, 30, 0, 1);
        emitter->Move(0.02f, 0.02f, 110, 10, 0, 1); // the emitter moves by (100, -20); the particle stays
        CPfxParticleLayer& layer = emitter->GetLayer(0);
        ASSERT_EQ(layer.m_nLive, 1);
        // The particle's stored position does not move; only drawing adds the attached share.
        ASSERT_FLOAT_EQ(layer.m_pHead->m_Position[0], 10.0f);
        scene.device.clear();
        ASSERT_EQ(emitter->RenderAll(), 1);
        scene.library->FlushQuads();
        uint8_t built[4 * 24];
        layer.BuildQuadXYZ(*layer.m_pHead, built);
        const std::vector<uint8_t> alone(built, built + sizeof built);
        // The quad from the render and the one from BuildQuadXYZ must agree.
        const std::vector<uint8_t>* drawnAndBuilt[] = {&scene.device.draws.at(0).vertices, &alone};
        for (const auto* bytes : drawnAndBuilt) {
            const Vertex a = vertexAt(*bytes, 0), c = vertexAt(*bytes, 2);
            EXPECT_FLOAT_EQ((a.x + c.x) / 2, 10 + 100 * attach) << attach;
            EXPECT_FLOAT_EQ((a.y + c.y) / 2, 30 - 20 * attach) << attach;
        }
    }
}
