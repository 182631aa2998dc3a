/*
 * Draws the collected batch. drawSprites saves every render and stage state an entry may change,
 * binds the sprite buffers, draws each entry in order, then puts the saved states, texture and
 * vertex shader back. An entry with the stencil-write flag first draws its geometry into the
 * stencil only. Blending then follows its flags. A sprite entry sets filtering, addressing and an
 * optional vertex shader before drawing its index range. A mesh entry sets depth, lighting and
 * material, draws from its own buffers with optional bone blending, and leaves the sprite buffers
 * and states bound again.
 */
#include "graphics/cgraphics.h"

#include <algorithm>
#include <iterator>

#include "graphics/graphicsmatrix.h"
#include "resource/animation.h"
#include "resource/mesh.h"

namespace Engine {

namespace gpu = Platform::gpu;
using gpu::RenderState;
using gpu::StageState;
using gpu::value;

namespace {

// Stride given with the sprite vertex buffer each time it is bound.
constexpr uint32_t kSpriteStride = sizeof(cSpriteVertex);

/** Every state an entry may change; the batch puts them back when it is done. */
constexpr RenderState kBatchRenderStates[] = {
    RenderState::StencilEnable, RenderState::StencilFunc,     RenderState::StencilRef,  RenderState::StencilMask,
    RenderState::StencilWriteMask, RenderState::StencilPass,  RenderState::StencilFail, RenderState::StencilZFail,
    RenderState::AlphaRef,      RenderState::SrcBlend,        RenderState::DestBlend,   RenderState::AlphaBlendEnable,
    RenderState::AlphaTestEnable, RenderState::CullMode,      RenderState::ZEnable,     RenderState::ZWriteEnable,
    RenderState::ZFunc,         RenderState::Lighting,        RenderState::Ambient,     RenderState::VertexBlend,
    RenderState::IndexedVertexBlendEnable, RenderState::DitherEnable,
};
// Texture stage 0 states that the batch changes and restores.
constexpr StageState kBatchStageStates[] = {StageState::MinFilter, StageState::MagFilter, StageState::AddressU, StageState::AddressV};

gpu::iTexture* deviceTextureOf(const cBatchTextureAccess& access, const cTexture* texture)
{
    return texture != nullptr && access.deviceTexture != nullptr ? access.deviceTexture(texture) : nullptr;
}

} // namespace

void cGraphics::applyStencilWrite()
{
    // Every pixel that reaches the stencil test writes 1; Zero and One blending keeps the colour
    // buffer as it was, so this pass only marks a shape.
    setState(RenderState::StencilEnable, 1);
    setState(RenderState::StencilFunc, value(gpu::Compare::Always));
    setState(RenderState::StencilRef, 1);
    setState(RenderState::StencilMask, 0xFFFFFFFF);
    setState(RenderState::StencilWriteMask, 0xFFFFFFFF);
    setState(RenderState::StencilPass, value(gpu::StencilOp::Replace));
    setState(RenderState::StencilFail, value(gpu::StencilOp::Keep));
    setState(RenderState::StencilZFail, value(gpu::StencilOp::Keep));
    setState(RenderState::AlphaRef, 0x88);
    setState(RenderState::SrcBlend, value(gpu::Blend::Zero));
    setState(RenderState::DestBlend, value(gpu::Blend::One));
}

void cGraphics::applyBlendStates(const cBatchEntry& entry)
{
    const uint32_t f = entry.flags;
    // With neither stencil flag, stencil is off and the alpha reference is 0xA0 under
    // kFlagAlphaRefHigh, else 0. A stencil test passes only where an earlier write left 1. A write
    // without a test leaves stencil off, as drawEntry left it.
    if ((f & (kFlagStencilWrite | kFlagStencilTest)) == 0) {
        setState(RenderState::StencilEnable, 0);
        setState(RenderState::AlphaRef, (f & kFlagAlphaRefHigh) != 0 ? 0xA0 : 0);
    } else if ((f & kFlagStencilTest) != 0) {
        setState(RenderState::StencilEnable, 1);
        setState(RenderState::StencilRef, 1);
        setState(RenderState::StencilFunc, value(gpu::Compare::Equal));
        setState(RenderState::StencilPass, value(gpu::StencilOp::Keep));
    }
    // Either multiply flag gives destination-colour blending; otherwise ordinary source-alpha
    // blending applies.
    const bool multiply = (f & (kFlagMultiply | kFlagMultiplyAlt)) != 0;
    setState(RenderState::SrcBlend, value(multiply ? gpu::Blend::DestColor : gpu::Blend::SrcAlpha));
    setState(RenderState::DestBlend, value(multiply ? gpu::Blend::SrcAlpha : gpu::Blend::InvSrcAlpha));
    // kFlagNoBlend turns off alpha blending and alpha testing together.
    const uint32_t blend = (f & kFlagNoBlend) != 0 ? 0 : 1;
    setState(RenderState::AlphaBlendEnable, blend);
    setState(RenderState::AlphaTestEnable, blend);
}

namespace {

gpu::Filter filterOf(uint32_t flags)
{
    // Linear wins when both filter flags are set; neither gives point sampling.
    if ((flags & kFlagLinear) != 0)
        return gpu::Filter::Linear;
    return (flags & kFlagAnisotropic) != 0 ? gpu::Filter::Anisotropic : gpu::Filter::Point;
}

} // namespace

void cGraphics::applySpriteStates(const cBatchEntry& entry)
{
    const uint32_t f = entry.flags;
    setStage(StageState::MinFilter, value(filterOf(f)));
    setStage(StageState::MagFilter, value(filterOf(f)));
    const gpu::Address address = (f & kFlagMirror) != 0 ? gpu::Address::Mirror : gpu::Address::Clamp;
    setStage(StageState::AddressU, value(address));
    setStage(StageState::AddressV, value(address));
    // A shader entry gets the view times the current projection, transposed, in registers 0 to 3,
    // then its own constants; constants without data are skipped.
    if (entry.vertexShader != 0) {
        m_device->setVertexShader(entry.vertexShader);
        // The projection in effect: in full screen the frame is projected onto the display.
        gpu::Matrix projection{};
        m_device->getTransform(gpu::Transform::Projection, projection);
        const cMatrix4 viewProjection = transposed(m_view * fromDevice(projection));
        m_device->setVertexShaderConstant(0, &viewProjection.m[0][0], 4);
        if (entry.shaderConstants != nullptr)
            for (const cShaderConstant& constant : *entry.shaderConstants)
                if (constant.data != nullptr)
                    m_device->setVertexShaderConstant(constant.reg, constant.data, constant.count);
    } else {
        m_device->setVertexShader(gpu::kFvfSprite);
    }
    // Full-screen sprites are stretched by the fit scale, so magnification is anisotropic unless
    // kFlagMultiply asks for point; kFlagMultiplyAlt does not.
    if (m_fullscreen)
        setStage(StageState::MagFilter, value((f & kFlagMultiply) != 0 ? gpu::Filter::Point : gpu::Filter::Anisotropic));
}

void cGraphics::drawSpriteRange(const cBatchEntry& entry)
{
    m_device->drawIndexedPrimitive(gpu::Primitive::TriangleList, entry.firstVertex, entry.vertexCount, entry.startIndex,
                                   entry.triangleCount);
    // Adds to the running triangle count.
    m_triangles_drawn += entry.triangleCount;
}

void cGraphics::setMeshDepthStates()
{
    setState(RenderState::CullMode, value(gpu::Cull::CounterClockwise));
    setState(RenderState::ZEnable, 1);
    setState(RenderState::ZWriteEnable, 1);
    // The depth buffer is cleared to 0, so larger depths are nearer.
    setState(RenderState::ZFunc, value(gpu::Compare::Greater));
}

void cGraphics::setMeshStates(uint32_t lightConfig, bool lit)
{
    setMeshDepthStates();
    // An unlit instance, or a setup index past the list, turns lighting off and leaves the lights
    // as they were.
    if (!lit || lightConfig >= m_light_configs.size()) {
        setState(RenderState::Lighting, 0);
        return;
    }
    const cLightConfig& config = m_light_configs[lightConfig];
    setState(RenderState::Ambient, colorToArgb(config.ambient));
    setState(RenderState::Lighting, 1);
    // At most kLightCount lights are used; extra ones in the setup are ignored.
    const auto count = static_cast<uint32_t>(std::min<size_t>(config.lights.size(), gpu::kLightCount));
    for (uint32_t j = 0; j < gpu::kLightCount; ++j) {
        if (j < count)
            m_device->setLight(j, config.lights[j]);
        // Lights left on by a configuration with more of them would light this mesh too.
        m_device->lightEnable(j, j < count);
    }
}

void cGraphics::drawMesh(const cBatchEntry& entry, bool stencilPass)
{
    const cMeshInstance& instance = *entry.mesh;
    iMesh* mesh = instance.mesh;
    // Without a mesh or its buffers the entry draws nothing, and no state is changed.
    if (mesh == nullptr || mesh->getVertexBuffer() == nullptr || mesh->getIndexBuffer() == nullptr)
        return;
    // The stencil pass marks what the mesh covers: it culls and tests depth
    // like the mesh, but neither lights it nor takes its material or pose blend.
    if (stencilPass)
        setMeshDepthStates();
    else
        setMeshStates(instance.lightConfig, instance.lit);
    setStage(StageState::MinFilter, value(filterOf(entry.flags)));
    setStage(StageState::MagFilter, value(filterOf(entry.flags)));
    // With m_wireframe set, no texture is bound.
    m_device->setTexture(0, m_wireframe ? nullptr : deviceTextureOf(getTextureAccess(), instance.texture));
    m_device->setIndices(mesh->getIndexBuffer(), 0);
    m_device->setStreamSource(0, mesh->getVertexBuffer(), mesh->getVertexSize());
    m_device->setVertexShader(mesh->getVertexFormat());
    if (!stencilPass)
        m_device->setMaterial(instance.material);
    // World placement is the instance's world matrix followed by m_screen_matrix.
    const cMatrix4 placement = instance.world * m_screen_matrix;
    cAnimation* animation = instance.animation;
    if (animation == nullptr) {
        m_device->setTransform(gpu::Transform::World, toDevice(placement));
    } else {
        // Skinned meshes blend up to three weights per vertex with indexed world matrices.
        setState(RenderState::IndexedVertexBlendEnable, 1);
        setState(RenderState::VertexBlend, value(gpu::VertexBlend::Weights3));
        setState(RenderState::DitherEnable, 1);
        animation->evaluate(instance.frame, mesh->getBoneMatrices());
        const float w = instance.blendWeight;
        // The device blends with as many world matrices as it has; bones past them cannot be reached.
        const uint32_t bones = std::min(animation->getTrackCount(), gpu::kWorldMatrixCount);
        for (uint32_t i = 0; i < bones; ++i) {
            cMatrix4 bone = animation->getCurrentFrame(i);
            if (!stencilPass && w > 0.0f && i < instance.poses.size())
                bone = bone * (1.0f - w) + instance.poses[i] * w;
            m_device->setTransform(gpu::worldMatrix(i), toDevice(bone * placement));
        }
    }
    m_device->drawIndexedPrimitive(gpu::Primitive::TriangleList, 0, mesh->getVertexCount(), 0, mesh->getTriangleCount());
    m_triangles_drawn += mesh->getTriangleCount();
    // The blending states go back off so that later entries draw unskinned.
    if (animation != nullptr) {
        setState(RenderState::DitherEnable, 0);
        setState(RenderState::VertexBlend, value(gpu::VertexBlend::Disable));
        setState(RenderState::IndexedVertexBlendEnable, 0);
    }
}

void cGraphics::restoreSpriteStates()
{
    // Puts back what drawing a mesh changed, so the sprite entries after it draw unlit, without
    // depth and with the sprite format.
    setStage(StageState::MagFilter, value(gpu::Filter::Point));
    m_device->setMaterial(m_material);
    m_device->setTransform(gpu::Transform::World, toDevice(m_view));
    setState(RenderState::Lighting, 0);
    setState(RenderState::CullMode, value(gpu::Cull::None));
    setState(RenderState::ZEnable, 0);
    setState(RenderState::ZWriteEnable, 0);
    m_device->setVertexShader(gpu::kFvfSprite);
}

void cGraphics::drawEntry(const cBatchEntry& entry)
{
    // The texture is bound once for both passes; a stencil-writing entry draws its geometry twice,
    // first to mark the stencil and then normally.
    m_device->setTexture(0, m_wireframe ? nullptr : entry.texture);
    if ((entry.flags & kFlagStencilWrite) != 0) {
        applyStencilWrite();
        if (entry.mesh != nullptr) {
            drawMesh(entry, true);
        } else {
            m_device->setVertexShader(entry.vertexShader != 0 ? entry.vertexShader : gpu::kFvfSprite);
            drawSpriteRange(entry);
        }
        // The alpha reference and stencil return to off before the normal pass sets them from the
        // flags.
        setState(RenderState::AlphaRef, 0);
        setState(RenderState::StencilEnable, 0);
    }
    applyBlendStates(entry);
    if (entry.mesh == nullptr) {
        applySpriteStates(entry);
        drawSpriteRange(entry);
        return;
    }
    drawMesh(entry, false);
    // A mesh bound its own buffers, so the sprite ones are bound again for the entries after it.
    m_device->setIndices(m_sprite_indices.get(), 0);
    m_device->setStreamSource(0, m_sprite_vertices.get(), kSpriteStride);
    restoreSpriteStates();
}

void cGraphics::drawSprites()
{
    // An empty batch touches no device state.
    if (m_batch.empty())
        return;
    // Every state is read from the device before any entry changes it.
    uint32_t renderStates[std::size(kBatchRenderStates)] = {};
    uint32_t stageStates[std::size(kBatchStageStates)] = {};
    for (size_t i = 0; i < std::size(kBatchRenderStates); ++i)
        m_device->getRenderState(kBatchRenderStates[i], renderStates[i]);
    for (size_t i = 0; i < std::size(kBatchStageStates); ++i)
        m_device->getTextureStageState(0, kBatchStageStates[i], stageStates[i]);
    gpu::iTexture* texture = nullptr;
    m_device->getTexture(0, texture);
    uint32_t shader = gpu::kFvfSprite;
    m_device->getVertexShader(shader);

    // Sprite entries index into these buffers through their firstVertex and startIndex.
    m_device->setIndices(m_sprite_indices.get(), 0);
    m_device->setStreamSource(0, m_sprite_vertices.get(), kSpriteStride);
    for (const cBatchEntry& entry : m_batch)
        drawEntry(entry);

    // What is drawn after the batch finds the device as the batch found it.
    for (size_t i = 0; i < std::size(kBatchRenderStates); ++i)
        setState(kBatchRenderStates[i], renderStates[i]);
    for (size_t i = 0; i < std::size(kBatchStageStates); ++i)
        setStage(kBatchStageStates[i], stageStates[i]);
    m_device->setTexture(0, texture);
    // Before anything chose a format the device has none, which cannot be set again: the sprites' one stands in.
    if (shader == 0 || gpu::failed(m_device->setVertexShader(shader)))
        m_device->setVertexShader(gpu::kFvfSprite);
}

} // namespace Engine
