/*
 * Releases the textures, bitmaps and bitmaps file of particle shapes, and maps a particle's age to
 * the frame it shows from the frame rate, start frame, loop count and the ping-pong and reverse
 * flags.
 */
#include "Shape.h"

#include <cmath>

#include "Library.h"
#include "mathutil.h"
#include "PfxAssert.h"
#include "PfxFile.h"

namespace PfxParticles {

CPfxParticleShapeFrame::~CPfxParticleShapeFrame()
{
    DestroyTexture();
    delete m_pBitmap;
}

void CPfxParticleShapeFrame::DestroyTexture()
{
    if (m_bOwnsTexture)
        delete m_pTexture;
    m_pTexture = nullptr;
}

CPfxParticleShape::~CPfxParticleShape()
{
    m_pFrameList.clear();
    if (m_pBitmapsFile) {
        IPfxBitmapsFileLoader* loader = m_pPfxFile ? m_pPfxFile->GetLibrary()->GetBitmapsFileLoader() : nullptr;
        if (loader)
            loader->ReleaseBitmapsFile(m_pBitmapsFile);
        m_pBitmapsFile = nullptr;
    }
}

void CPfxParticleShape::StripFrames()
{
    m_pFrameList.clear();
}

int32_t CPfxParticleShape::GetFrameIndex(float age, int32_t startFrame) const
{
    const int32_t n = GetNumFrames();
    PFX_ASSERT(n >= 1);
    if (n <= 1)
        return 0;
    const int32_t s = startFrame > n - 1 ? n - 1 : (startFrame < 0 ? 0 : startFrame);
    if (m_fFrameRate == 0.0f)
        return s;
    // A ping-pong pass spans n - 1 steps and two passes make one cycle. With n = 4, rate 5, age
    // 1.0 and start 0: i = 5, q = 1, r = 2, the pass runs backward, so the frame is 4 - 1 - 2 = 1.
    // Without ping-pong, q = 1 and r = 1, so the frame is 1.
    const uint32_t period = static_cast<uint32_t>(m_bPingPong ? n - 1 : n);
    const double scaled = std::trunc(static_cast<double>(m_fFrameRate) * age);
    const uint32_t i = static_cast<uint32_t>(Engine::truncateTo<int64_t>(scaled) + s);
    const uint32_t q = i / period, r = i % period;
    const uint32_t cycle = m_bPingPong ? q / 2 : q;
    const bool backward = m_bPingPong && (q & 1u);
    if (m_nLoops != 0 && cycle >= m_nLoops)
        return 0;
    int32_t frame = backward ? n - 1 - static_cast<int32_t>(r) : static_cast<int32_t>(r);
    if (m_bReverse)
        frame = n - 1 - frame;
    return frame;
}

} // namespace PfxParticles
