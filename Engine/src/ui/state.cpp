/*
 * Holds a control's texture, mesh and animation together with the frame-layout numbers used to
 * draw them, read from XML attributes or from an animation description file. Every stored resource
 * pointer owns one reference: hold or replace takes it and drop gives it back, so copying,
 * assignment and destruction keep the counts balanced. An atlas sub-texture keeps its pixel rect
 * in m_atlas_info, which is refreshed whenever the texture is set; kNoAtlas marks the plain case.
 * Frames come either from a columns × rows grid or from a list of rects with offsets.
 */
#include "ui/state.h"

#include <cassert>

#include "resource/animation.h"
#include "resource/mesh.h"
#include "resource/texture.h"
#include "trace.h"
#include "ui/attributes.h"
#include "xml.h"

namespace Engine {

namespace {

// Stored in m_atlas_info whenever the texture is not an atlas sub-texture.
constexpr SubTextureInfo kNoAtlas{-1, 0.0f, 0.0f, 0.0f, 0.0f};

template <class T>
void hold(T* resource)
{
    if (resource != nullptr)
        resource->addRef();
}

template <class T>
void drop(T*& resource)
{
    if (resource != nullptr)
        resource->release();
    // Nulling the slot makes a second drop do nothing.
    resource = nullptr;
}

// Takes a reference on the new resource before dropping the old one, so that
// storing the same resource again never lets its count touch zero.
template <class T>
void replace(T*& slot, T* resource)
{
    hold(resource);
    drop(slot);
    slot = resource;
}

iResourceManager* manager() { return iResourceManager::s_instance; }

} // namespace

cState::cState() : m_atlas_info(kNoAtlas) {}

// The copy shares the same resource pointers and takes one more reference on each, so each object
// releases its own reference.
cState::cState(const cState& other)
    : m_atlas_info(other.m_atlas_info),
      m_animframe_list(other.m_animframe_list),
      m_frame_size(other.m_frame_size),
      m_anim_length(other.m_anim_length),
      m_anim_frames_count(other.m_anim_frames_count),
      m_anim_columns(other.m_anim_columns),
      m_anim_rows(other.m_anim_rows),
      m_play_animation(other.m_play_animation),
      m_anim_loop(other.m_anim_loop),
      m_animation(other.m_animation),
      m_mesh(other.m_mesh),
      m_texture(other.m_texture)
{
    hold(m_animation);
    hold(m_mesh);
    hold(m_texture);
}

// Resources change through replace or the setters, which balance the reference counts. The atlas
// rect is copied as it is, not looked up again.
cState& cState::operator=(const cState& other)
{
    if (this == &other)
        return *this;
    if (m_texture != other.m_texture)
        replace(m_texture, other.m_texture);
    setMesh(other.m_mesh);
    if (m_animation != other.m_animation)
        setAnimation(other.m_animation);
    m_anim_columns = other.m_anim_columns;
    m_anim_rows = other.m_anim_rows;
    m_anim_frames_count = other.m_anim_frames_count;
    m_anim_length = other.m_anim_length;
    m_anim_loop = other.m_anim_loop;
    m_play_animation = other.m_play_animation;
    m_atlas_info = other.m_atlas_info;
    m_animframe_list = other.m_animframe_list;
    m_frame_size = other.m_frame_size;
    return *this;
}

cState::~cState() { releaseResources(); }

void cState::releaseResources()
{
    drop(m_texture);
    drop(m_animation);
    drop(m_mesh);
}

void cState::setMesh(iMesh* mesh) { replace(m_mesh, mesh); }

void cState::setAnimation(cAnimation* animation) { replace(m_animation, animation); }

// Two states differ when any resource pointer, grid number, length, flag or the frame size
// differs.
bool cState::operator!=(const cState& other) const
{
    if (m_texture != other.m_texture || m_animation != other.m_animation || m_mesh != other.m_mesh ||
        m_anim_columns != other.m_anim_columns || m_anim_rows != other.m_anim_rows ||
        m_anim_frames_count != other.m_anim_frames_count || m_anim_length != other.m_anim_length ||
        m_anim_loop != other.m_anim_loop || m_play_animation != other.m_play_animation)
        return true;
    return m_frame_size != other.m_frame_size;
}

std::string cState::getTextureName() const
{
    // Without a texture or a manager the name is empty.
    if (m_texture == nullptr || manager() == nullptr)
        return std::string();
    return manager()->getResourceInfo(m_texture);
}

void cState::setTexture(cTexture* texture)
{
    // Atlas sub-textures are set by name: the object alone does not say where it lies.
    assert(texture == nullptr || !texture->isFromAtlas());
    // replace takes the new reference before the old one is released.
    replace(m_texture, texture);
    // Only an atlas texture needs its name; a texture made without the manager has none.
    if (m_texture != nullptr)
        refreshAtlasRect(m_texture->isFromAtlas() ? getTextureName() : std::string());
}

// An empty name or a missing manager leaves no texture. The atlas rect is refreshed from the name
// in every case.
void cState::setTexture(const std::string& name)
{
    drop(m_texture);
    if (!name.empty() && manager() != nullptr)
        m_texture = manager()->getTexture(name);
    refreshAtlasRect(name);
}

void cState::refreshAtlasRect(const std::string& name)
{
    // The atlas flag stays on the atlas texture once any of its sub-textures was asked for:
    // the atlas named by its own path is drawn whole, not as an empty sub-texture.
    if (m_texture == nullptr || !m_texture->isFromAtlas() || manager() == nullptr || !manager()->isAtlasTexture(name))
        m_atlas_info = kNoAtlas;
    else
        m_atlas_info = manager()->getAtlasTextureInfo(name);
}

void cState::load(const iXML* node)
{
    if (node == nullptr)
        return;
    const std::string animXml = attributeText(*node, L"AnimXML");
    const std::string meshName = attributeText(*node, L"Mesh");
    const std::string animationName = attributeText(*node, L"Animation");
    std::string textureName;

    // Without AnimXML the grid numbers and the picture come from this node; with it, both come
    // from the description file.
    if (animXml.empty()) {
        textureName = attributeText(*node, L"Picture");
        readAttributeUInt(*node, L"frames_count", m_anim_frames_count);
        readAttributeUInt(*node, L"anim_columns", m_anim_columns);
        readAttributeUInt(*node, L"anim_rows", m_anim_rows);
        // The product is taken in 64 bits so large counts cannot wrap. The frame count is capped
        // at the grid size: 2 rows × 3 columns cut 10 frames to 6, and a zero row or column count
        // gives 0 frames.
        const uint64_t cells = static_cast<uint64_t>(m_anim_rows) * m_anim_columns;
        if (cells < m_anim_frames_count)
            m_anim_frames_count = static_cast<uint32_t>(cells);
    } else {
        loadFrameList(animXml, textureName);
    }

    // Runs even with an empty name, which clears any previous texture.
    setTexture(textureName);
    drop(m_mesh);
    if (!meshName.empty() && manager() != nullptr)
        m_mesh = manager()->getMesh(meshName);
    drop(m_animation);
    if (!animationName.empty() && manager() != nullptr)
        m_animation = manager()->getAnimation(animationName);

    readAttributeFloat(*node, L"anim_length", m_anim_length);
    readAttributeBool(*node, L"PlayAnimation", m_play_animation);
    readAttributeBool(*node, L"anim_loop", m_anim_loop);
}

// Loads the frame list: the grid is forced to 1 × 1, and each child node gives one frame's rect
// and offset.
void cState::loadFrameList(const std::string& fileName, std::string& textureName)
{
    const iXML* doc = manager() != nullptr ? manager()->getXML(fileName) : nullptr;
    if (doc == nullptr) {
        trace("(EE) cState::load: no animation description %s", fileName.c_str());
        return;
    }
    readAttributeVector2(*doc, L"frame_size", m_frame_size);
    textureName = attributeText(*doc, L"texture");
    readAttributeUInt(*doc, L"count", m_anim_frames_count);
    m_anim_columns = 1;
    m_anim_rows = 1;

    const size_t count = doc->getNamedCount();
    // A description whose count disagrees with its frames is outside data, not
    // a broken invariant: the frames found are what is drawn.
    if (count != m_anim_frames_count) {
        trace("(EE) cState::load: %s declares %u frames and holds %u", fileName.c_str(),
              static_cast<unsigned>(m_anim_frames_count), static_cast<unsigned>(count));
        m_anim_frames_count = static_cast<uint32_t>(count);
    }
    // resize keeps existing entries, so a child that cannot be read leaves its entry as it was.
    m_animframe_list.resize(count);
    for (size_t i = 0; i < count; ++i) {
        iXML* frame = nullptr;
        if (!doc->getChildAt(i, frame) || frame == nullptr)
            continue;
        cAnimFrame& entry = m_animframe_list[i];
        readAttributeVector2(*frame, L"frame_offset", entry.offset);
        // The current sides are passed in, so values missing from the attribute keep what the
        // entry held.
        float sides[4] = {entry.rect.left, entry.rect.top, entry.rect.right, entry.rect.bottom};
        readAttributeFloats(*frame, L"rect", sides, 4);
        entry.rect.left = sides[0];
        entry.rect.top = sides[1];
        entry.rect.right = sides[2];
        entry.rect.bottom = sides[3];
    }
}

} // namespace Engine
