/*
 * Holds the table that ties automat names to the functions that make the matching behaviours, and
 * hands it to the registry builder. Each row pairs a string with the address of a CreateAutomat
 * instance, which needs the complete class, so the behaviours' headers are included here. The
 * length is fixed by kGameAutomatCount: a row beyond it does not compile, while a row too few
 * leaves an empty entry at the end, so the constant has to change with the rows. The strings are
 * the names objects use, so spellings such as Bulet_Automat must stay as they are.
 */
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
#include "automats/Automat_FramePrieze.h"
#include "automats/Prize_Automat.h"
#include "automats/Splint_Automat.h"
#include "automats/SplintBrick_Aut.h"
#include "automats/Exploshion_Automat.h"
#include "automats/Exploshion_FlareAutomat.h"
#include "automats/DustAutomat.h"
#include "automats/Buble_Automat.h"
#include "automats/Simple_Automat.h"
#include "automats/Automat_Border.h"
#include "automats/Container_Automat.h"
#include "automats/Spaun_Automat.h"
#include "automats/Wheel_Automat.h"
#include "automats/Sin_Automat.h"
#include "automats/Automat_Billboard.h"
#include "automats/Automat_Fade.h"
#include "automats/Cursor_Automat.h"
#include "automats/Planet_Automat.h"
#include "automats/Automat_Stars.h"
#include "automats/Linthing_FlareAutomat.h"
#include "automats/Automat_Face_Ufo.h"
#include "automats/Automat_LightingBig.h"
#include "automats/Automat_Meteor.h"
#include "automats/Automat_ufo.h"
#include "automats/Simple_3D_Automat.h"

// A behaviour joins the game by naming its maker here, as
//   {"Automat_Ball", &CreateAutomat<Automat_Ball>},
// once its class exists; a name without one leaves its objects without an automat.
const std::array<AutomatClass, kGameAutomatCount> kGameAutomatClasses = {{
    {"Simple_Automat", &CreateAutomat<Simple_Automat>},
    {"Automat_Ball", &CreateAutomat<Automat_Ball>},
    {"Automat_Board", &CreateAutomat<Automat_Board>},
    {"Brick_Automat", &CreateAutomat<Brick_Automat>},
    {"Simple_3D_Automat", &CreateAutomat<Simple_3D_Automat>},
    {"Automat_Border", &CreateAutomat<Automat_Border>},
    {"Letters_Automat", &CreateAutomat<Letters_Automat>},
    {"Container_Automat", &CreateAutomat<Container_Automat>},
    {"Prize_Automat", &CreateAutomat<Prize_Automat>},
    {"Splint_Automat", &CreateAutomat<Splint_Automat>},
    {"Spaun_Automat", &CreateAutomat<Spaun_Automat>},
    {"Wheel_Automat", &CreateAutomat<Wheel_Automat>},
    {"Sin_Automat", &CreateAutomat<Sin_Automat>},
    {"SplintBrick_Aut", &CreateAutomat<SplintBrick_Aut>},
    {"Bulet_Automat", &CreateAutomat<Bulet_Automat>},
    {"Exploshion_Automat", &CreateAutomat<Exploshion_Automat>},
    {"Exploshion_FlareAutomat", &CreateAutomat<Exploshion_FlareAutomat>},
    {"Linthing_FlareAutomat", &CreateAutomat<Linthing_FlareAutomat>},
    {"Word_Automat", &CreateAutomat<Word_Automat>},
    {"Automat_FramePrieze", &CreateAutomat<Automat_FramePrieze>},
    {"Automat_PrizeIcon", &CreateAutomat<Automat_PrizeIcon>},
    {"Automat_Billboard", &CreateAutomat<Automat_Billboard>},
    {"Automat_Face_Ufo", &CreateAutomat<Automat_Face_Ufo>},
    {"Automat_LightingBig", &CreateAutomat<Automat_LightingBig>},
    {"Automat_Meteor", &CreateAutomat<Automat_Meteor>},
    {"Automat_ufo", &CreateAutomat<Automat_ufo>},
    {"Automat_weapon", &CreateAutomat<Automat_weapon>},
    {"Automat_Fade", &CreateAutomat<Automat_Fade>},
    {"Automat_Shadow", &CreateAutomat<Automat_Shadow>},
    {"Cursor_Automat", &CreateAutomat<Cursor_Automat>},
    {"DustAutomat", &CreateAutomat<DustAutomat>},
    {"Planet_Automat", &CreateAutomat<Planet_Automat>},
    {"Buble_Automat", &CreateAutomat<Buble_Automat>},
    {"Automat_Stars", &CreateAutomat<Automat_Stars>},
}};

// Passes the whole table to BuildAutomatRegistry together with the frame that receives the
// registry. The rows go over in table order, which is the registration order, so moving a row
// changes that order. A new behaviour needs no change in this function: its header, its row and a
// higher kGameAutomatCount are enough.
void RegisterGameAutomats(CZR_GameMainFrame& frame) { BuildAutomatRegistry(frame, kGameAutomatClasses); }
