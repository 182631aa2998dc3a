#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rect.h"
#include "resource/resourcemanager.h"
#include "vector2.h"

namespace Engine {

class cAnimation;
class cTexture;
class iMesh;
class iXML;

/** One explicit frame of an animation description: image offset and texture rectangle, texels. */
struct cAnimFrame {
    cVector2 offset;
    cRect rect;
};

/**
 * What a control shows: texture, mesh and mesh animation, and how the texture
 * is cut into frames (a grid, an atlas sub-texture, or an explicit frame list
 * read from an AnimXML description). Holds one reference on each resource.
 */
class cState {
public:
    cState();
    /** Copies every field and takes its own references. */
    cState(const cState& other);
    /** Replaces the resources that differ and copies the rest. */
    cState& operator=(const cState& other);

    /** Releases the texture, the animation and the mesh. */
    virtual ~cState();
    /** Reads the description from a control's node (and the AnimXML document it names). */
    virtual void load(const iXML* node);
    virtual cTexture* getTexture() const { return m_texture; }
    /** Releases the old mesh and keeps the new one (or null) with a reference. */
    virtual void setMesh(iMesh* mesh);
    /** The same for the animation. */
    virtual void setAnimation(cAnimation* animation);

    /**
     * Resources, grid, frame count, length, loop and play flags, then the frame
     * size; the atlas data and the frame lists are not compared.
     */
    bool operator!=(const cState& other) const;
    bool operator==(const cState& other) const { return !(*this != other); }

    /** The name the resource manager holds the texture under, or empty. */
    std::string getTextureName() const;
    /** A texture object that is not an atlas (asserted); null leaves the atlas data. */
    void setTexture(cTexture* texture);
    /** The manager's texture for the name (atlas sub-textures included); empty stores null. */
    void setTexture(const std::string& name);
    /** Where the named texture lies in its atlas, or atlas index -1 when it is not a sub-texture. */
    void refreshAtlasRect(const std::string& name);
    bool isAtlasSubTexture() const { return m_atlas_info.atlasIndex >= 0; }
    size_t getFrameListSize() const { return m_animframe_list.size(); }
    void resizeFrameList(size_t size) { m_animframe_list.resize(size); }

    const SubTextureInfo& getAtlasInfo() const { return m_atlas_info; }
    const std::vector<cAnimFrame>& getFrameList() const { return m_animframe_list; }
    const cVector2& getFrameSize() const { return m_frame_size; }
    float getAnimLength() const { return m_anim_length; }
    uint32_t getAnimFramesCount() const { return m_anim_frames_count; }
    uint32_t getAnimColumns() const { return m_anim_columns; }
    uint32_t getAnimRows() const { return m_anim_rows; }
    bool getPlayAnimation() const { return m_play_animation; }
    bool getAnimLoop() const { return m_anim_loop; }
    cAnimation* getAnimation() const { return m_animation; }
    iMesh* getMesh() const { return m_mesh; }

protected:
    void releaseResources();

    SubTextureInfo m_atlas_info;
    std::vector<cAnimFrame> m_animframe_list;
    cVector2 m_frame_size;
    float m_anim_length = 1.0f;
    uint32_t m_anim_frames_count = 1;
    uint32_t m_anim_columns = 1;
    uint32_t m_anim_rows = 1;
    bool m_play_animation = false;
    bool m_anim_loop = true;
    cAnimation* m_animation = nullptr;
    iMesh* m_mesh = nullptr;
    cTexture* m_texture = nullptr;

private:
    void loadFrameList(const std::string& fileName, std::string& textureName);
};

} // namespace Engine
