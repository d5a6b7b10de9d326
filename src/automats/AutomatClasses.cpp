#include "automats/AutomatClasses.h"

#include "automats/Letters_Automat.h"
#include "automats/Word_Automat.h"
#include "automats/Automat_Board.h"
#include "automats/Automat_Ball.h"
#include "automats/Automat_Shadow.h"
#include "automats/Automat_weapon.h"
#include "automats/Bulet_Automat.h"
#include "automats/Brick_Automat.h"
#include "automats/Automat_PrizeIcon.h"
#include "automats/Prize_Automat.h"
#include "automats/Splint_Automat.h"
#include "automats/SplintBrick_Aut.h"
#include "automats/Exploshion_Automat.h"
#include "automats/Exploshion_FlareAutomat.h"
#include "automats/DustAutomat.h"
#include "automats/Buble_Automat.h"
#include "automats/Simple_3D_Automat.h"

// A behaviour joins the game by naming its maker here, as
//   {"Automat_Ball", &CreateAutomat<Automat_Ball>},
// once its class exists; a name without one leaves its objects without an automat.
const std::array<AutomatClass, kGameAutomatCount> kGameAutomatClasses = {{
    {"Simple_Automat", nullptr},
    {"Automat_Ball", &CreateAutomat<Automat_Ball>},
    {"Automat_Board", &CreateAutomat<Automat_Board>},
    {"Brick_Automat", &CreateAutomat<Brick_Automat>},
    {"Simple_3D_Automat", &CreateAutomat<Simple_3D_Automat>},
    {"Automat_Border", nullptr},
    {"Letters_Automat", &CreateAutomat<Letters_Automat>},
    {"Container_Automat", nullptr},
    {"Prize_Automat", &CreateAutomat<Prize_Automat>},
    {"Splint_Automat", &CreateAutomat<Splint_Automat>},
    {"Spaun_Automat", nullptr},
    {"Wheel_Automat", nullptr},
    {"Sin_Automat", nullptr},
    {"SplintBrick_Aut", &CreateAutomat<SplintBrick_Aut>},
    {"Bulet_Automat", &CreateAutomat<Bulet_Automat>},
    {"Exploshion_Automat", &CreateAutomat<Exploshion_Automat>},
    {"Exploshion_FlareAutomat", &CreateAutomat<Exploshion_FlareAutomat>},
    {"Linthing_FlareAutomat", nullptr},
    {"Word_Automat", &CreateAutomat<Word_Automat>},
    {"Automat_FramePrieze", nullptr},
    {"Automat_PrizeIcon", &CreateAutomat<Automat_PrizeIcon>},
    {"Automat_Billboard", nullptr},
    {"Automat_Face_Ufo", nullptr},
    {"Automat_LightingBig", nullptr},
    {"Automat_Meteor", nullptr},
    {"Automat_ufo", nullptr},
    {"Automat_weapon", &CreateAutomat<Automat_weapon>},
    {"Automat_Fade", nullptr},
    {"Automat_Shadow", &CreateAutomat<Automat_Shadow>},
    {"Cursor_Automat", nullptr},
    {"DustAutomat", &CreateAutomat<DustAutomat>},
    {"Planet_Automat", nullptr},
    {"Buble_Automat", &CreateAutomat<Buble_Automat>},
    {"Automat_Stars", nullptr},
}};

void RegisterGameAutomats(CZR_GameMainFrame& frame) { BuildAutomatRegistry(frame, kGameAutomatClasses); }
