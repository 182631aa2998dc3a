#pragma once

/**
 * A 3 x 4 placement (rotation in columns 0-2, translation in column 3), row
 * by row, as a particle emitter's world matrix takes it, with the axis that
 * setAxisRotation turns about.
 */
class cMatrix {
public:
    /** Axis (0, 0, -1), identity rotation, no translation. */
    cMatrix();
    /** The default, turned by `angle` radians in the plane. */
    explicit cMatrix(float angle);
    /** Axis (x, y, z), which is also the translation, turned by `angle` about it. */
    cMatrix(float x, float y, float z, float angle);
    virtual ~cMatrix() = default;

    /** The rotation part: `angle` radians about the axis; the translation stays. */
    void setAxisRotation(float angle);
    /** The plane rotation only (the 2 x 2 top-left block); the other entries stay. */
    void setRotation(float angle);
    /** Identity rotation and no translation; the axis stays. */
    void setIdentity();
    void setTranslation(float x, float y, float z);
    void setAxis(float x, float y, float z);

    /** The 12 floats, row by row. */
    const float* data() const { return &m_m[0][0]; }

    float m_axis[3];
    float m_m[3][4];
};
