// The names the screens and behaviours ask the archive for, by name or by a sound event's ID,
// against the demo data: each one they need is there in a group of the type its reader
// takes, each sound event they play has a record for the owner it is played with, and each
// name the demo leaves out on purpose is absent, with the reason beside it. The tables are
// kept by hand: a name that the game's code comes to ask for goes into one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Kernel/ArchiveSession.h"
#include "Kernel/ZR_SoundTable.h"
#include "Kernel/ZR_StreamBytes.h"
#include "formats/ArchiveManifest.h"

namespace {

// One row of the table below: a name that must resolve to an ID, and the type key that the group
// of this ID must carry. A name that exists in a group of another type fails the test too.
struct Needed {
  const char* name;
  // Compared with ResourceGroup::typeKey. It is not a group number: those are the upper half of an
  // ID, such as the 77 and 80 of the sound events further down.
  std::uint32_t typeKey;
};

// Type keys as the archive's groups carry them, named so that the table reads by kind. "Ball.X" as
// kMesh, for example, must lie in a group whose key is 19, while "Ball.god" as kTemplate needs a
// group with key 7.
constexpr std::uint32_t kData = 1, kText = 4, kFont = 3, kTemplate = 7, kForm = 8, kLayer = 11, kLevel = 12,
                        kVariable = 13, kMesh = 19, kTexture = 22;

// The names are matched as strings, so odd spellings such as "Ob_Brikck_grating.god" or
// "Frm_LevelComplited.frm" have to stay as they are: a corrected spelling would ask for a
// different name. No name may stand both here and in kLeftOut, since one test demands that it is
// present and the other that it is absent.
const Needed kNeeded[] = {
    // The splash chain, the main menu, the levels that rules and helps single out, the missions.
    {"Lvl_Logo.lvl", kLevel}, {"Lvl_Screen.lvl", kLevel}, {"Lvl_MainInterface.lvl", kLevel},
    {"Lvl_Egypt_01.lvl", kLevel}, {"Lvl_Egypt_02.lvl", kLevel}, {"Lvl_Egypt_05.lvl", kLevel},
    {"Msn_Egypt.msn", kData}, {"Msn_Antiquity.msn", kData}, {"Msn_Maiya.msn", kData}, {"Msn_Asia.msn", kData},
    {"Msn_Medieval.msn", kData}, {"Msn_America.msn", kData},
    {"SoundStates.dat", kData}, {"CreateEnemyChekingData.dat", kData}, {"Effects", kLayer},
    // The forms the screens, the level helps and the results open.
    {"Frm_MianForm.frm", kForm}, {"Frm_Fade.frm", kForm}, {"Frm_Exit.frm", kForm}, {"Frm_PredMenu.frm", kForm},
    {"Frm_About.frm", kForm}, {"Frm_Help_Page_1.frm", kForm}, {"Frm_Help_Page_2.frm", kForm},
    {"Frm_Help_Page_3.frm", kForm}, {"Frm_Help_Page_4.frm", kForm}, {"Frm_Help_Page_5.frm", kForm},
    {"Frm_Help_Page_6.frm", kForm}, {"Frm_Options.frm", kForm}, {"Frm_GameMenu.frm", kForm},
    {"Frm_ReplayLevel.frm", kForm}, {"Frm_Profile.frm", kForm}, {"Frm_NewRename.frm", kForm},
    {"Frm_DeletePlayer.frm", kForm}, {"Frm_NameConflict.frm", kForm}, {"Frm_Warning.frm", kForm},
    {"Frm_ContinueGame.frm", kForm}, {"Frm_Map.frm", kForm}, {"Frm_SageLock.frm", kForm},
    {"Frm_SelLevels.frm", kForm}, {"Frm_HallOfFame.frm", kForm}, {"Frm_LevelComplited.frm", kForm},
    {"Frm_StageComplited.frm", kForm}, {"Frm_GameComplite.frm", kForm}, {"Frm_GameOver.frm", kForm},
    {"Frm_DynHelp_1.frm", kForm}, {"Frm_DynHelp_2.frm", kForm}, {"Frm_DynHelp_3.frm", kForm},
    // The templates the behaviours, the frame and the kind table make or match.
    {"Ball.god", kTemplate}, {"Board.god", kTemplate}, {"Life.god", kTemplate}, {"Ob_Fade.god", kTemplate},
    {"Ob_cursor_mouse.god", kTemplate}, {"Ob_letter.god", kTemplate}, {"Ob_Wordletter.god", kTemplate},
    {"Ob_Face_Ufo.god", kTemplate}, {"Ob_ShadowBrick.god", kTemplate}, {"Ob_ShadowBrickPlane.god", kTemplate},
    {"Ob_Barier_Ball.god", kTemplate}, {"Ob_block_immune.god", kTemplate}, {"Ob_Brikck_grating.god", kTemplate},
    {"Ob_palm_leaf.god", kTemplate}, {"Ob_UNIQUE_container.god", kTemplate}, {"Ob_Machine_bomb.god", kTemplate},
    {"Ob_Machine_DOOR_Left.god", kTemplate}, {"Ob_Machine_DOOR_Right.god", kTemplate},
    {"Ob_Machine_SwitchRed.god", kTemplate}, {"Ob_Machine_SwitchGreen.god", kTemplate},
    {"Ob_Machine_SwitchBlue.god", kTemplate}, {"Ob_Machine_Tel_GateRedEnter.god", kTemplate},
    {"Ob_Machine_Tel_GateRedExit.god", kTemplate}, {"Ob_Machine_Tel_GateGreenEnter.god", kTemplate},
    {"Ob_Machine_Tel_GateGreenExit.god", kTemplate}, {"Ob_Machine_Tel_GateBlueEnter.god", kTemplate},
    {"Ob_Machine_Tel_GateBlueExit.god", kTemplate}, {"Ob_Mashine_Crusher.god", kTemplate},
    {"Ob_Machine_PLASMA_GUN.god", kTemplate}, {"Ob_Machine_PLASMA_GUN_SELF_DIRECTION.god", kTemplate},
    {"Ob_ExploshionOfBrick.god", kTemplate}, {"Ob_ExploshionFlare.god", kTemplate},
    {"Ob_SplintBr_1.god", kTemplate}, {"Ob_SplintBr_2.god", kTemplate}, {"Ob_SplintBr_3.god", kTemplate},
    {"Ob_SplintBr_4.god", kTemplate}, {"Ob_SplintBr_5.god", kTemplate}, {"Ob_BubleWater.god", kTemplate},
    {"Ob_DustFlare.god", kTemplate}, {"Ob_DustFlare2.god", kTemplate}, {"Ob_Bulet.god", kTemplate},
    {"Ob_CannonBulet.god", kTemplate}, {"Ob_WeaponCaseShot.god", kTemplate}, {"Ob_WeaponGun.god", kTemplate},
    {"Ob_WeaponCannon.god", kTemplate}, {"Ob_WeaponRocket.god", kTemplate},
    {"Ob_WeaponSmartRocket.god", kTemplate}, {"Ob_WeaponBalistick.god", kTemplate},
    {"Ob_lightningBoard.god", kTemplate}, {"Ob_lightningElemBig.god", kTemplate}, {"Ob_Meteor.god", kTemplate},
    {"Ob_Ufo_Red.god", kTemplate}, {"Ob_Ufo_Green.god", kTemplate}, {"Ob_Ufo_Blue.god", kTemplate},
    {"Ob_En_THINKER.god", kTemplate}, {"Ob_En_Magian.god", kTemplate}, {"Ob_En_Pterodaktyl.god", kTemplate},
    {"Ob_En_armourer.god", kTemplate}, {"Ob_FramePrieze.god", kTemplate},
    {"Ob_Stars__1.god", kTemplate}, {"Ob_Stars__2.god", kTemplate}, {"Ob_Stars__6.god", kTemplate},
    // The prizes, and the icons that the HUD frame of a timed or weapon prize shows.
    {"Prieze_Magnet.god", kTemplate}, {"RACKET_INCREASE.god", kTemplate}, {"RACKET_DECREASE.god", kTemplate},
    {"Ob_PriezeBallSpeedUp.god", kTemplate}, {"Ob_Prieze_Ball_Bar.god", kTemplate},
    {"Ob_Prieze_Lightning.god", kTemplate}, {"Ob_Prieze_RACKET_death.god", kTemplate},
    {"Ob_Prieze_Ufo.god", kTemplate}, {"Ob_Prieze_Volcano.god", kTemplate}, {"Ob_prize_Ball_Ammo.god", kTemplate},
    {"Ob_prize_Ball_Down.god", kTemplate}, {"Ob_prize_Ball_Down_Speed.god", kTemplate},
    {"Ob_prize_Ball_Three.god", kTemplate}, {"Ob_prize_Ball_Up.god", kTemplate},
    {"Ob_prize_FireBall.god", kTemplate}, {"Ob_prize_weapon_Balistick.god", kTemplate},
    {"Ob_prize_weapon_Cannon.god", kTemplate}, {"Ob_prize_weapon_Gun.god", kTemplate},
    {"Ob_prize_weapon_Rocket.god", kTemplate}, {"Ob_prize_weapon_SmartRocket.god", kTemplate},
    {"Ob_prize_weapon_caseshot.god", kTemplate}, {"Ob_prize_weapon_Gun_Icon.god", kTemplate},
    {"Ob_prize_weapon_caseshot_Icon.god", kTemplate}, {"Ob_prize_weapon_Rocket_Icon.god", kTemplate},
    {"Ob_prize_weapon_Cannon_Icon.god", kTemplate}, {"Ob_prize_weapon_SmartRocket_Icon.god", kTemplate},
    {"Ob_prize_weapon_Balistick_Icon.god", kTemplate}, {"Prieze_Magnet_Icon.god", kTemplate},
    {"Ob_prize_Ball_Up_Icon.god", kTemplate}, {"Ob_prize_Ball_Down_Icon.god", kTemplate},
    {"Ob_prize_Ball_Down_Speed_Icon.god", kTemplate}, {"Ob_prize_Ball_Ammo_Icon.god", kTemplate},
    {"Ob_prize_FireBall_Icon.god", kTemplate}, {"Ob_Prieze_Ball_Bar_Icon.god", kTemplate},
    {"RACKET_INCREASE_Icon.god", kTemplate}, {"RACKET_DECREASE_Icon.god", kTemplate},
    // Meshes, textures the kind table and the results name, fonts and the trails.
    {"Ball.X", kMesh}, {"Ball_S_Power.X", kMesh}, {"Ball_Armo.X", kMesh}, {"T_FireBall.tex", kTexture},
    {"T_ArmorBAll.tex", kTexture}, {"T_ExpBlockTexture.tex", kTexture}, {"T_Water_Anime.tex", kTexture},
    {"T_M_Mashine_Glass.tex", kTexture}, {"T_ICON_Antiquity.tex", kTexture}, {"T_ICON_Maiya.tex", kTexture},
    {"T_ICON_Asia.tex", kTexture}, {"T_ICON_Medieval.tex", kTexture}, {"T_ICON_America.tex", kTexture},
    {"Font_GameField.fnt", kFont}, {"Font_GameField_Sel.fnt", kFont}, {"Font_GameField_White.fnt", kFont},
    {"SFX_FireBall.pts", kData}, {"SFX_SpeedBall.pts", kData}, {"SFX_FireBulet.pts", kData},
    {"SFX_FireNuclei.pts", kData}, {"SFX_FireRocket.pts", kData}, {"SFX_FireNucleo.pts", kData},
    {"SFX_UfoSmoke.pts", kData}, {"SFX_Sprite_030.pts", kData},
    // The named variables the frame and the forms bind.
    {"GlobalGameScore", kVariable}, {"V_Nummber_Life", kVariable}, {"V_Container_ListBox", kVariable},
    {"V_Start_ListBox", kVariable}, {"V_End_ListBox", kVariable}, {"V_Pos_ListBox", kVariable},
    {"V_EditBox", kVariable}, {"V_Check_Hints", kVariable}, {"V_Check_Shadow", kVariable},
    {"V_Check_Effect", kVariable}, {"V_Check_MuteSound", kVariable}, {"V_Check_MuteMusic", kVariable},
    {"V_ScrollPosSound", kVariable}, {"V_ScrollStartSound", kVariable}, {"V_ScrollEndSound", kVariable},
    {"V_Check_Camera", kVariable}, {"V_Check_ExpTime", kVariable},
    // The texts of the HUD, the captions, the stage map and the results.
    {"CScore.msg", kText}, {"CNLevel.msg", kText}, {"YourTime.msg", kText}, {"ExpTime.msg", kText},
    {"CLastLife.msg", kText}, {"CAPTION_GAMEOVER.msg", kText}, {"Str_LivLeft.msg", kText},
    {"Str_LivsLeft.msg", kText}, {"Str_CreateNewUser.msg", kText}, {"NameStageEgypt.msg", kText},
    {"NameStageAntique.msg", kText}, {"NameStageMaiya.msg", kText}, {"NameStageAsia.msg", kText},
    {"NameStageMedeval.msg", kText}, {"NameStageAmerica.msg", kText}, {"txt_Egypt.msg", kText},
    {"txt_Antique.msg", kText}, {"txt_Maiya.msg", kText}, {"txt_Asia.msg", kText}, {"txt_Medeival.msg", kText},
    {"txt_America.msg", kText}, {"Str_BestTime.msg", kText}, {"Str_LabelAc.msg", kText},
    {"Str_LabelBonusScore.msg", kText}, {"Str_NoBonusTime.msg", kText}, {"Str_Winer.msg", kText},
    {"Str_St_Score.msg", kText}, {"Str_St_Time.msg", kText}, {"Str_St_Prize.msg", kText},
    {"Str_St_Block.msg", kText}, {"Str_St_ScoreGameOver.msg", kText}, {"Str_St_TimeGameOver.msg", kText},
    {"Str_St_PrizeGameOver.msg", kText}, {"Str_St_BlockGemeOver.msg", kText}, {"Str_ConStageEgypt.msg", kText},
    {"Str_ConStageAntique.msg", kText}, {"Str_ConStageMaiya.msg", kText}, {"Str_ConStageAsia.msg", kText},
    {"Str_ConStageMedeival.msg", kText}, {"Prieze_Life.msg", kText}, {"Prieze_Dead.msg", kText},
    {"Prieze_Magnet.msg", kText}, {"Prieze_R_Inc.msg", kText}, {"Prieze_R_Dec.msg", kText},
    {"Prieze_Speed_Up.msg", kText}, {"Prieze_Down_Speed.msg", kText}, {"Prieze_Ball_Bar.msg", kText},
    {"Prieze_Ball_Up.msg", kText}, {"Prieze_Ball_Down.msg", kText}, {"Prieze_Ball_Ammo.msg", kText},
    {"Prieze_FireBall.msg", kText}, {"Prieze_Three_Ball.msg", kText}, {"Prieze_Weapon_Lighting.msg", kText},
    {"Prieze_Weapon_Ufo.msg", kText}, {"Prieze_Weapon_Volcano.msg", kText}, {"Prieze_Weapon_CaseShot.msg", kText},
    {"Prieze_Weapon_Gun.msg", kText}, {"Prieze_Weapon_Rocket.msg", kText},
    {"Prieze_Weapon_SmartRocket.msg", kText}, {"Prieze_Weapon_Cannon.msg", kText},
    {"Prieze_Weapon_Ballistick.msg", kText},
    // The sign-up dialog's texts, which have no text of their own in the program.
    {"Text_Reg_Title.msg", kText}, {"Text_Reg_1.msg", kText}, {"Text_Reg_2.msg", kText}, {"Text_Reg_3.msg", kText},
    {"Text_First_name.msg", kText}, {"Text_Last_name.msg", kText}, {"Text_E_mail.msg", kText},
    {"Text_City.msg", kText}, {"Text_Country.msg", kText}, {"Text_But_Register_Now.msg", kText},
    {"Text_But_Do_not_register_now.msg", kText}, {"Text_Fill_in_the.msg", kText},
    {"Text_Congratulations.msg", kText}, {"Text_Unable_to_connect.msg", kText},
};

// The counterpart of Needed: a name whose lookup must give kNoResource. It has no type key,
// because a name that is absent has no group to compare.
struct LeftOut {
  const char* name;
  // Shown only when the name turns up after all. The message puts it after "it was left out
  // because", so it is written as a clause that goes on from there, without a capital or a full
  // stop.
  const char* why;
};

// Some rows hang together. Frm_DynHelp_4.frm to Frm_DynHelp_7.frm are the helps of Egypt's levels
// 07, 09, 12 and 17, which are listed here too, so adding one of these levels to the demo concerns
// its help form as well. In the same way Bore_smoke.pts goes with the bore and the destroyer.
// Names that come into the data move to kNeeded with their type key.
const LeftOut kLeftOut[] = {
    {"FirstScreen.lvl", "the game starts on Lvl_Logo.lvl; only L:FirstScreen.lvl would enter the loading screen"},
    {"Frm_FirstScreen.frm", "the loading screen's form belongs to FirstScreen.lvl, which the demo leaves out"},
    {"Lvl_Egypt_07.lvl", "Egypt has six levels, repeated over its twenty places"},
    {"Lvl_Egypt_09.lvl", "Egypt has six levels, repeated over its twenty places"},
    {"Lvl_Egypt_12.lvl", "Egypt has six levels, repeated over its twenty places"},
    {"Lvl_Egypt_17.lvl", "Egypt has six levels, repeated over its twenty places"},
    {"Frm_DynHelp_4.frm", "the help of Lvl_Egypt_07.lvl, a level the demo does not have"},
    {"Frm_DynHelp_5.frm", "the help of Lvl_Egypt_09.lvl, a level the demo does not have"},
    {"Frm_DynHelp_6.frm", "the help of Lvl_Egypt_12.lvl, a level the demo does not have"},
    {"Frm_DynHelp_7.frm", "the help of Lvl_Egypt_17.lvl, a level the demo does not have"},
    {"Ob_Machine_BORE.god", "no demo level holds the bore"},
    {"Ob_Machine_DESTROYER.god", "no demo level holds the destroyer"},
    {"Bore_smoke.pts", "the smoke of the bore and the destroyer, which no demo level holds"},
    {"Ob_Machine_wall.god", "a kind-table template that no demo level places"},
    {"Ob_block_immune_small.god", "a kind-table template that no demo level places"},
    {"Ob_Brikck_grating_edge.god", "a kind-table template that no demo level places"},
    {"Ob_Brikck_grating_toothing.god", "a kind-table template that no demo level places"},
    {"Ob_Sedge.god", "a plant of the kind table that no demo level places (the palms stand for them)"},
    {"Ob_big_leaf.god", "a plant of the kind table that no demo level places (the palms stand for them)"},
    {"Ob_burdock.god", "a plant of the kind table that no demo level places (the palms stand for them)"},
    {"Ob_flower.god", "a plant of the kind table that no demo level places (the palms stand for them)"},
    {"Ob_flower_Tw.god", "a plant of the kind table that no demo level places (the palms stand for them)"},
    {"Ob_small_leaf.god", "a plant of the kind table that no demo level places (the palms stand for them)"},
    {"Ob_UNIQUE_Elka.god", "a plant of the kind table that no demo level places (the palms stand for them)"},
    {"Ob_UNIQUE_palm.god", "a plant of the kind table that no demo level places (the palms stand for them)"},
    {"Ob_UNIQUE_Wood.god", "a plant of the kind table that no demo level places (the palms stand for them)"},
    {"T_anima_gold.tex", "the explosive look of the kind table that no demo brick wears (T_ExpBlockTexture.tex does)"},
    {"T_anima_lava.tex", "the explosive look of the kind table that no demo brick wears (T_ExpBlockTexture.tex does)"},
    {"Text_Caption_Error_Drivers.msg", "the error dialogs keep the program's own English texts"},
    {"Text_Dr_Error_1.msg", "the error dialogs keep the program's own English texts"},
    {"Text_Dr_Error_2.msg", "the error dialogs keep the program's own English texts"},
    {"Text_Dr_Error_3.msg", "the error dialogs keep the program's own English texts"},
    {"Text_But_Err_Dlg_Send.msg", "the error dialogs keep the program's own English texts"},
    {"Text_But_Err_Dlg_Ok.msg", "the error dialogs keep the program's own English texts"},
    {"Text_Caption_Un_Version.msg", "the error dialogs keep the program's own English texts"},
    {"Text_Un_V_1.msg", "the error dialogs keep the program's own English texts"},
    {"Text_B_Un_V_Exit.msg", "the error dialogs keep the program's own English texts"},
    {"Text_Caption_App_Error.msg", "the error dialogs keep the program's own English texts"},
    {"Text_App_Error_1.msg", "the error dialogs keep the program's own English texts"},
    {"Text_App_Error_2.msg", "the error dialogs keep the program's own English texts"},
    {"Text_App_Error_But_Yes.msg", "the error dialogs keep the program's own English texts"},
    {"Text_App_Error_But_No.msg", "the error dialogs keep the program's own English texts"},
    {"Text_Unable_Resource_File.msg", "a failure's own message is shown as it stands"},
};

// A sound event played by ID, and the owner it is played with.
struct PlayedEvent {
  // The name whose ID a sound record must carry as its ownerId. The same event can be listed for
  // several owners, and each of them needs a record of its own: 80:2 stands for a lost paddle with
  // Board.god and for a lost ball with Ball.god.
  const char* owner;
  // Together with entry this makes the event's ID through MakeResourceID. The tables use only
  // kGameWide and kObjects here.
  std::uint16_t group;
  std::uint16_t entry;
  // Free text for the failure message. Nothing is matched against it, so rows may share it, as the
  // three entries 33, 34 and 35 do with "stones knock".
  const char* what;
};

// The two groups of event IDs. In the tables below, events of group 77 are played with a level as
// their owner and events of group 80 with an object template, so the owner column changes its kind
// along with the group.
constexpr std::uint16_t kGameWide = 77, kObjects = 80;
// Game-wide events belong to the first level's ID, whatever level plays them.
constexpr const char* kGameOwner = "Lvl_Egypt_01.lvl";

// A row is identified by owner and event together, not by the event alone. Event 77:5 appears
// twice, as the start of a level with Lvl_Egypt_01.lvl and as the map's BACK with
// Lvl_MainInterface.lvl, and a record for one of them does not satisfy the other. A row that is
// added here therefore needs a record in SoundStates.dat with exactly this pair.
const PlayedEvent kPlayed[] = {
    {kGameOwner, kGameWide, 0, "a brick is hit"}, {kGameOwner, kGameWide, 1, "a brick breaks"},
    {kGameOwner, kGameWide, 2, "a block is hit"}, {kGameOwner, kGameWide, 3, "a blast"},
    {kGameOwner, kGameWide, 4, "a water brick bursts"}, {kGameOwner, kGameWide, 5, "a level starts"},
    {kGameOwner, kGameWide, 6, "a unique piece breaks"}, {kGameOwner, kGameWide, 7, "a plant breaks"},
    {kGameOwner, kGameWide, 8, "glass is hit"}, {kGameOwner, kGameWide, 9, "a machine is hit"},
    {kGameOwner, kGameWide, 10, "a switch is thrown"}, {kGameOwner, kGameWide, 12, "a bad prize falls"},
    {kGameOwner, kGameWide, 13, "a prize falls"}, {kGameOwner, kGameWide, 14, "a special prize falls"},
    {kGameOwner, kGameWide, 15, "a bad prize is caught"}, {kGameOwner, kGameWide, 16, "a prize is caught"},
    {kGameOwner, kGameWide, 17, "a special prize is caught"}, {kGameOwner, kGameWide, 21, "the magnet holds the ball"},
    {kGameOwner, kGameWide, 24, "a bad prize's time ends"}, {kGameOwner, kGameWide, 25, "a prize's time ends"},
    {kGameOwner, kGameWide, 28, "an extra life"}, {kGameOwner, kGameWide, 29, "a life is lost"},
    {kGameOwner, kGameWide, 30, "a weapon is caught"}, {kGameOwner, kGameWide, 31, "a door is hit"},
    {kGameOwner, kGameWide, 32, "a gate is hit"}, {kGameOwner, kGameWide, 33, "stones knock"},
    {kGameOwner, kGameWide, 34, "stones knock"}, {kGameOwner, kGameWide, 35, "stones knock"},
    {kGameOwner, kGameWide, 36, "stones crash"}, {kGameOwner, kGameWide, 43, "the results' bonus counts up"},
    {"Lvl_MainInterface.lvl", kGameWide, 5, "the map's BACK"},
    {"Lvl_MainInterface.lvl", kGameWide, 37, "Egypt's halo"},
    {"Lvl_MainInterface.lvl", kGameWide, 38, "Antiquity's halo"},
    {"Lvl_MainInterface.lvl", kGameWide, 39, "Maiya's halo"},
    {"Lvl_MainInterface.lvl", kGameWide, 40, "Asia's halo"},
    {"Lvl_MainInterface.lvl", kGameWide, 41, "the Middle Ages' halo"},
    {"Lvl_MainInterface.lvl", kGameWide, 42, "America's halo"},
    {"Board.god", kObjects, 1, "the paddle sends the ball back"}, {"Board.god", kObjects, 2, "the paddle is lost"},
    {"Ball.god", kObjects, 2, "a ball is lost"}, {"Ball.god", kObjects, 3, "the ball meets a wall"},
    {"Ball.god", kObjects, 9, "the ball is launched"},
    {"Ob_Machine_DOOR_Left.god", kObjects, 7, "the door swings open"},
    {"Ob_Machine_DOOR_Right.god", kObjects, 7, "the door swings open"},
    {"Ob_Machine_Tel_GateRedEnter.god", kObjects, 7, "the gate sends the ball on"},
    {"Ob_Machine_Tel_GateGreenEnter.god", kObjects, 7, "the gate sends the ball on"},
    {"Ob_Machine_Tel_GateBlueEnter.god", kObjects, 7, "the gate sends the ball on"},
    {"Ob_WeaponCaseShot.god", kObjects, 10, "a shot"}, {"Ob_WeaponGun.god", kObjects, 10, "a shot"},
    {"Ob_WeaponRocket.god", kObjects, 10, "a rocket leaves"}, {"Ob_WeaponRocket.god", kObjects, 2, "a rocket blows up"},
    {"Ob_CannonBulet.god", kObjects, 2, "a shell blows up"}, {"Ob_Meteor.god", kObjects, 2, "a meteor lands"},
    {"Ob_Ufo_Red.god", kObjects, 6, "a UFO arrives"}, {"Ob_Ufo_Red.god", kObjects, 4, "a UFO zaps"},
    {"Ob_lightningElemBig.god", kObjects, 6, "the lightning strikes"},
    {"Ob_En_THINKER.god", kObjects, 8, "a walker calls"}, {"Ob_En_THINKER.god", kObjects, 7, "a walker drops"},
    {"Ob_En_THINKER.god", kObjects, 2, "a walker dies"}, {"Ob_En_Magian.god", kObjects, 2, "a flyer dies"},
    {"Ob_En_Pterodaktyl.god", kObjects, 8, "the winged flyer calls"},
    {"Ob_En_armourer.god", kObjects, 2, "a knight dies"},
};

// Played by ID with no record on purpose.
const PlayedEvent kSilent[] = {
    {kGameOwner, kGameWide, 11, "a machine's running hum: no endless sound plays under the music"},
    {kGameOwner, kGameWide, 18, "the big ball's hum: no endless sound plays under the music"},
    {kGameOwner, kGameWide, 19, "the fire ball's hum: no endless sound plays under the music"},
    {kGameOwner, kGameWide, 20, "the armoured ball's hum: no endless sound plays under the music"},
};

// Gives each test the demo data opened as an archive session, along with two helpers for the sound
// events: SoundTable reads the records out of the archive, and HasRecord looks for one event among
// them. GoogleTest makes a new fixture object for every test, so nothing that one test does to its
// session reaches the next.
class DemoNames : public testing::Test {
 protected:
  // Built from the manifest before the test body runs. The tests look names up through
  // session.names, and SoundTable reads the entry's bytes through session.io, so both have to come
  // from the same session for the IDs to agree.
  ArchiveSession session{formats::ReadManifest(ZR_DEMO_MANIFEST), 1033};

  // Goes from the name to the ID, from the ID to a stream, and from the stream's bytes to the
  // parsed records. Each failure that it handles ends in an empty vector and not in a test failure
  // of its own, so the caller has to check for an empty table before it trusts a lookup.
  std::vector<SoundState> SoundTable() {
    const ResourceID id = session.names.IdByName("SoundStates.dat");
    std::FILE* stream = session.io->OpenRead(id);
    // A stream that cannot be opened ends here, before its size is asked for or anything is read
    // from it.
    if (!stream) return {};
    // The size is asked for with the same ID as the stream, so the read is bounded by the length
    // of this one entry.
    std::vector<std::uint8_t> bytes = ReadStreamBytes(stream, session.io->GetFileSize(id));
    // The parser gets the session's names along with the bytes. A table that it rejects has no
    // value and becomes an empty one, which the caller cannot tell from a table without records;
    // both are equally unfit for the checks.
    return ReadSoundTable(bytes, &session.names).value_or(std::vector<SoundState>{});
  }

  // True when at least one record has the event's owner and the event's ID and names a sound.
  // Records may stand in any order, and a second match changes nothing, because the search stops
  // at the first one. It takes the table as a parameter so that a test can read it once and ask
  // about many events.
  bool HasRecord(const std::vector<SoundState>& table, const PlayedEvent& event) {
    const ResourceID owner = session.names.IdByName(event.owner);
    // Records hold the event as a single ID, so the row's two halves are joined before the
    // comparison. For Board.god's first row these are group 80 and entry 1.
    const ResourceID played = MakeResourceID(event.group, event.entry);
    // An owner that the archive does not know counts as having no record. Without this test its
    // kNoResource would be compared with the owners in the table, and a record that has no owner
    // either could pass for a match.
    return owner != kNoResource && std::any_of(table.begin(), table.end(), [&](const SoundState& state) {
             // Owner and event must agree in the same record: with a record for Ball.god and 80:2
             // alone, Board.god and 80:2 still gives false. One of the two sound slots is enough,
             // while a record with both slots at kNoResource counts as silent, just as if it were
             // not there.
             return state.ownerId == owner && state.eventId == played &&
                    (state.sound1Id != kNoResource || state.sound2Id != kNoResource);
           });
  }
};

// Walks kNeeded and checks two things for each name, that it resolves and that its group has the
// expected type key, then builds the names of Egypt's twenty places, which are not in the table.
TEST_F(DemoNames, HoldsEveryNameTheScreensAndBehavioursNeedInTheGroupOfItsType) {
  for (const Needed& needed : kNeeded) {
    const ResourceID id = session.names.IdByName(needed.name);
    // A missing name ends the whole test here, since there is no valid ID to go on with. The rows
    // after it are then not checked, so a run reports one missing name at a time, the first in the
    // order of the table.
    ASSERT_NE(id, kNoResource) << needed.name << " is missing from the demo data";
    // The group number is the upper half of the ID. An ID of 0x00070002, for example, would give
    // group 7, whatever its entry number in the lower half.
    const ResourceGroup* group = session.names.GetGroup(static_cast<std::uint16_t>(id >> 16));
    // The next line reads through this pointer, so a group that is not found has to stop the test
    // and not merely be noted.
    ASSERT_NE(group, nullptr) << needed.name;
    // A wrong type does not stop the loop, so one run lists every name in a wrong group up to the
    // first missing one.
    EXPECT_EQ(group->typeKey, needed.typeKey) << needed.name;
  }
  // Patterns the screens fill in: every Egypt place has its name (the later stages' are
  // checked with the missions).
  for (int place = 1; place <= 20; ++place) {
    // The place number goes in without a leading zero, unlike in the names of the level files:
    // place 1 gives "NameLvl_Egypt_1.msg", whereas the level is "Lvl_Egypt_01.lvl". Padding it
    // here would look for other names.
    const std::string name = "NameLvl_Egypt_" + std::to_string(place) + ".msg";
    // Only presence is checked for these names, not the type of their group. All twenty places are
    // tried even when some are missing.
    EXPECT_NE(session.names.IdByName(name.c_str()), kNoResource) << name;
  }
}

// Keeps kLeftOut true in the other direction: once one of its names is added to the data, this
// fails until the tables are brought up to date.
TEST_F(DemoNames, TheNamesLeftOutOnPurposeAreAbsent) {
  for (const LeftOut& absent : kLeftOut) {
    // Does not stop at the first hit, so all names that have come into the data show in one run,
    // each with the reason that no longer holds.
    EXPECT_EQ(session.names.IdByName(absent.name), kNoResource)
        << absent.name << " is in the demo data now: move it to the needed names (it was left out because "
        << absent.why << ")";
  }
}

// Checks both event tables against one reading of the sound table: the rows of kPlayed must have a
// record with a sound, and those of kSilent must have none.
TEST_F(DemoNames, EverySoundEventPlayedByIdHasARecordForItsOwner) {
  const std::vector<SoundState> table = SoundTable();
  // SoundTable answers a failure with an empty table. Going on with that would report each played
  // event as lacking its sound and hide the real cause, while the silent events would all pass
  // without having been checked against anything.
  ASSERT_FALSE(table.empty());
  for (const PlayedEvent& event : kPlayed) {
    // The message gives owner, group, entry and meaning, for example "Board.god 80:1 (the paddle
    // sends the ball back) has no sound", which is what is needed to find or add the record.
    EXPECT_TRUE(HasRecord(table, event)) << event.owner << " " << event.group << ":" << event.entry << " ("
                                         << event.what << ") has no sound";
  }
  // HasRecord is also false for an owner that does not exist, which alone would let a row pass
  // here. The rows of kSilent all use kGameOwner, and the loop above already fails if that name is
  // not in the archive.
  for (const PlayedEvent& event : kSilent) {
    // Fails once such an event gains a sound, so that a hum meant to stay silent cannot come in
    // unnoticed. A record whose two sound slots are empty is still accepted.
    EXPECT_FALSE(HasRecord(table, event)) << event.owner << " " << event.group << ":" << event.entry
                                          << " has a sound now: move it to the played events (it was left silent: "
                                          << event.what << ")";
  }
}

}  // namespace
