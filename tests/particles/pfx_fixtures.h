#pragma once

// Effect descriptions shared by the reader tests and the fuzz corpus.

#include "pfxwriter/pfxwriter.h"

namespace PfxTest {

/** Every emitter list Ei holds i + 1; E15 has two keys. */
inline PfxWriter::Emitter makeEmitter(const std::string& name)
{
    PfxWriter::Emitter e;
    e.name = name;
    for (size_t i = 0; i < e.lists.size(); ++i)
        e.lists[i] = PfxWriter::constant(static_cast<float>(i + 1));
    e.lists[15] = PfxWriter::keys({{0, 1.5f}, {10, 2.5f}}, true);
    e.wind = {0.25f, -0.5f};
    e.color = {0.1f, 0.2f, 0.3f, 0.4f};
    e.uniform = true;
    e.uniformX = 3;
    e.uniformY = 7;
    e.opposite = true;
    e.bothSides = false;
    e.emitShape = 3;
    e.flags = 3;
    e.spawnMode = 1;
    e.value = 42.0f;
    return e;
}

/** Every layer list Li holds 100 + i; L7 has four keys (allocated storage). */
inline PfxWriter::Layer makeLayer(const std::string& name)
{
    PfxWriter::Layer l;
    l.name = name;
    for (size_t i = 0; i < l.lists.size(); ++i)
        l.lists[i] = PfxWriter::constant(static_cast<float>(100 + i));
    l.lists[7] = PfxWriter::keys({{0, 1}, {1, 2}, {2, 3}, {3, 4}});
    l.lists[7].keys[0].words = {11, 12, 13, 14, 15};
    l.additive = false;
    l.rotationMode = 2;
    l.rotationAngle = -45;
    l.flipV = true;
    l.flags = 0x1 | 0x2 | 0x10 | 0x20;
    l.colors = {{0, 1, 0, 0, 1}, {1, 0, 0, 1, 0}};
    l.colorRepeat = 2;
    l.randomColor = true;
    l.attach = 0.5f;
    l.newestFirst = true;
    l.orientation = 2;
    l.localAngles = {0.1f, 0.2f, 0.3f};
    l.useAlpha = false;
    l.burstCount = 12;
    l.pivotX = 0.5f;
    l.pivotY = -0.25f;
    return l;
}

/** A mesh of two triangles with a material that has both maps. */
inline PfxWriter::Mesh makeMesh()
{
    PfxWriter::Mesh mesh;
    mesh.bitmaps.push_back({7, "skin", {1, 2, 3}});
    PfxWriter::Material material;
    material.id = 3;
    material.map1 = PfxWriter::Map{{1, 2, 3, 4, 5}, 7};
    material.map2 = PfxWriter::Map{{6, 7, 8, 9, 10}, 7};
    mesh.materials.push_back(material);
    PfxWriter::GeomObject object;
    object.id = 5;
    object.name = "quad";
    object.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 2}};
    object.faces = {{{0, 1, 2}}, {{0, 2, 3}}};
    PfxWriter::Channel channel;
    channel.uv = {{0, 0}, {1, 0}, {1, 1}};
    channel.faces = {{{2, 1, 0}}, {{0, 1, 2}}};
    object.channels.push_back(channel);
    object.materialId = 3;
    mesh.objects.push_back(object);
    mesh.instances.push_back({9, 5, {1, 2, 3}});
    return mesh;
}

/**
 * Two emitters: "fire" (a layer on shape 1 with a mesh reference and emitters
 * nested two deep) and "Smoke". Shape 2 is used by no layer.
 */
inline PfxWriter::Effect makeEffect(uint32_t version)
{
    PfxWriter::Effect effect;
    effect.version = version;
    effect.mesh = makeMesh();
    PfxWriter::Shape used;
    used.name = "dot";
    used.id = 1;
    used.frames = {{{'a', 'b', 'c'}, 32, 16}, {{'d'}, 8, 8}};
    used.loops = 2;
    used.frameRate = 12.5f;
    used.pingPong = true;
    used.randomStartFrame = true;
    PfxWriter::Shape unused;
    unused.name = "unused";
    unused.id = 2;
    unused.frames = {{{'x', 'y'}, 4, 4}};
    effect.shapes = {used, unused};

    PfxWriter::Emitter dust = makeEmitter("dust");
    PfxWriter::Layer ash = makeLayer("ash");
    ash.nested.push_back(dust);
    PfxWriter::Emitter ember = makeEmitter("ember");
    ember.layers.push_back(ash);
    PfxWriter::Layer flame = makeLayer("flame");
    flame.shapeId = 1;
    flame.meshRefs.push_back({9, 3, 1.5f, true});
    flame.meshRefs.push_back({9, 4, 0.5f, false});
    flame.nested.push_back(ember);
    PfxWriter::Emitter fire = makeEmitter("fire");
    fire.layers.push_back(flame);
    PfxWriter::Emitter smoke = makeEmitter("Smoke");
    PfxWriter::Layer puff = makeLayer("puff");
    puff.shapeId = 77; // names no shape: the layer has none
    smoke.layers.push_back(puff);
    effect.emitters = {fire, smoke};
    for (size_t i = 0; i < effect.trailer.size(); ++i)
        effect.trailer[i] = static_cast<uint32_t>(i);
    return effect;
}

/** The smallest valid file: no mesh, shapes or emitters. */
inline PfxWriter::Effect makeEmptyEffect(uint32_t version)
{
    PfxWriter::Effect effect;
    effect.version = version;
    return effect;
}

} // namespace PfxTest
