// The lines the frame's teardown writes to the run log, in their order.
#pragma once

#include <string>
#include <vector>

// Holds the expected log lines of the frame's teardown as one ordered list. A comparison with it
// depends on the order as well as the text, so entries have to keep their exact spelling,
// including the semicolons that end the SFREE lines. As an inline variable it is one object for
// the whole program, however many sources include it.
inline const std::vector<std::string> kTeardownLines = {
    "CZR_GameMainFrame Destructor",
    "DNULL(m_pSave)",
    "DNULL(m_pSoundManager)",
    "DNULL(m_pParticleSystemServer)",
    "DNULL(m_pMusicManager)",
    "DNULL(m_pMediaManager)",
    "DNULL(m_pGameObjectServer)",
    "DNULL(m_pNameServer)",
    "DNULL(m_pDirectMusic)",
    "DNULL(m_pFontServer)",
    "DNULL(m_pIOManager)",
    "DNULL(m_pFormManager)",
    "DNULL(m_pInputManager)",
    "DNULL(m_pDInput)",
    "DNULL(m_pTriggerServer)",
    "DNULL(m_pDynamicTextures)",
    "DNULL(m_pResourceServer)",
    "DNULL(Arrary_Lvl_Game)",
    "DNULL(m_pSoundScreen)",
    "DNULL(BallList)",
    "DNULL(PriezeList)",
    "DNULL(FlayEnemyList)",
    "DNULL(BarierList)",
    "DNULL(NumFramePrize)",
    "DNULL(ListLastObShadow)",
    "ReleaseLevel()",
    "SFREE(m_ppVariableReferences);",
    "SFREE(m_pFiniteAutomat);",
    "SFREE(GlobalResourceFile);",
    "CZR_GameMainFrame EndDestructor",
};
