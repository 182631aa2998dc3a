#pragma once

/**
 * While the mission's fixed-step play runs: its step divided by 1/60, so
 * that effects stepped from inside it keep the play's pace; 1.0 otherwise.
 */
extern float g_playStepScale;
