/*
 * Pairs preset file names with the embedded resources that hold their contents, in one constant
 * table for each of the three levels. An entry's resource name can go to findEmbeddedResource for
 * the raw bytes or to readEmbeddedPatch for a parsed tree, while its file name serves as the name
 * on disk. The tables are plain compile-time data with no start-up work, and their lengths come
 * from their entries, so a range-based for loop follows a change in length by itself.
 */
#pragma once

// Written by tools/make_presets.py from tools/factory_presets.py: edit the table there
// and run the tool again.

namespace zorvel
{
// Both members point at string literals, which live as long as the program: entries can be copied
// freely and nothing is to be released. Compare them as text, since equal literals need not share
// an address.
struct FactoryPreset
{
    // Carries the extension already, so nothing is to be appended when the file is written.
    const char* fileName;     // the title plus the level's extension, as written into the preset folder
    // Has to match the embedded name exactly. A misspelt one still compiles and shows up only at
    // run time, as a null from the lookup.
    const char* resourceName; // the embedded resource that holds the file
};

// Resource names follow one pattern here and in the tables below: level name, two-digit position,
// title without its spaces, then the extension after an underscore instead of a dot. The fifth
// entry, "Bar Dive.zrvel", is thus "Zorvel05_BarDive_zrvel". Moving an entry changes its number,
// and so the resource name it needs.
inline constexpr FactoryPreset zorvelFactoryPresets[] = {
    { "Sub Quake.zrvel", "Zorvel01_SubQuake_zrvel" },
    { "Laser Chirp.zrvel", "Zorvel02_LaserChirp_zrvel" },
    { "Tape Stop.zrvel", "Zorvel03_TapeStop_zrvel" },
    { "Slow Riser.zrvel", "Zorvel04_SlowRiser_zrvel" },
    { "Bar Dive.zrvel", "Zorvel05_BarDive_zrvel" },
    { "Static Burst.zrvel", "Zorvel06_StaticBurst_zrvel" },
    { "Pulse Zap.zrvel", "Zorvel07_PulseZap_zrvel" },
    { "Folded Bloom.zrvel", "Zorvel08_FoldedBloom_zrvel" },
    { "Organ Slide.zrvel", "Zorvel09_OrganSlide_zrvel" },
    { "Bell Fall.zrvel", "Zorvel10_BellFall_zrvel" },
};

// The position is part of the resource name only, so files sorted by name lose the table's order:
// "Alley Echo.wskl" is sixth here but comes first alphabetically.
inline constexpr FactoryPreset whiskelFactoryPresets[] = {
    { "Midnight Yowl.wskl", "Whiskel01_MidnightYowl_wskl" },
    { "Purr Engine.wskl", "Whiskel02_PurrEngine_wskl" },
    { "Hiss Riser.wskl", "Whiskel03_HissRiser_wskl" },
    { "Tabby Tape Stop.wskl", "Whiskel04_TabbyTapeStop_wskl" },
    { "Kitten Choir.wskl", "Whiskel05_KittenChoir_wskl" },
    { "Alley Echo.wskl", "Whiskel06_AlleyEcho_wskl" },
    { "Angry Comb.wskl", "Whiskel07_AngryComb_wskl" },
    { "Vowel Mew.wskl", "Whiskel08_VowelMew_wskl" },
    { "Glitch Whiskers.wskl", "Whiskel09_GlitchWhiskers_wskl" },
    { "Slow Stretch.wskl", "Whiskel10_SlowStretch_wskl" },
    { "Backwards Meow.wskl", "Whiskel11_BackwardsMeow_wskl" },
    { "Purr Drone.wskl", "Whiskel12_PurrDrone_wskl" },
    { "Space Tabby.wskl", "Whiskel13_SpaceTabby_wskl" },
    { "Void Kitten.wskl", "Whiskel14_VoidKitten_wskl" },
    { "Scratch Post.wskl", "Whiskel15_ScratchPost_wskl" },
    { "Fur Drop.wskl", "Whiskel16_FurDrop_wskl" },
    { "Meowtron Arp.wskl", "Whiskel17_MeowtronArp_wskl" },
    { "Wobble Whisker.wskl", "Whiskel18_WobbleWhisker_wskl" },
    { "Siren Cat.wskl", "Whiskel19_SirenCat_wskl" },
    { "Laser Pounce.wskl", "Whiskel20_LaserPounce_wskl" },
    { "Sleepy Loaf.wskl", "Whiskel21_SleepyLoaf_wskl" },
    { "Yarn Tangle.wskl", "Whiskel22_YarnTangle_wskl" },
    { "Catnip Haze.wskl", "Whiskel23_CatnipHaze_wskl" },
    { "Hairball.wskl", "Whiskel24_Hairball_wskl" },
    { "Stereo Prowl.wskl", "Whiskel25_StereoProwl_wskl" },
    { "Paw Patter.wskl", "Whiskel26_PawPatter_wskl" },
    { "Saw Whiskers.wskl", "Whiskel27_SawWhiskers_wskl" },
    { "Glass Whistle.wskl", "Whiskel28_GlassWhistle_wskl" },
    { "Triplet Tails.wskl", "Whiskel29_TripletTails_wskl" },
    { "Hunter Moon.wskl", "Whiskel30_HunterMoon_wskl" },
    { "Jump Cut Meow.wskl", "Whiskel31_JumpCutMeow_wskl" },
    { "Bouncing Kitten.wskl", "Whiskel32_BouncingKitten_wskl" },
    { "Tin Can Cat.wskl", "Whiskel33_TinCanCat_wskl" },
    { "Thunder Purr.wskl", "Whiskel34_ThunderPurr_wskl" },
};

// File names are unique within the table, as two equal ones would claim the same file in a folder.
inline constexpr FactoryPreset gyrabbleFactoryPresets[] = {
    { "Arcade Coin Drop.gyrb", "Gyrabble01_ArcadeCoinDrop_gyrb" },
    { "Boss Stomp.gyrb", "Gyrabble02_BossStomp_gyrb" },
    { "Power Up Chime.gyrb", "Gyrabble03_PowerUpChime_gyrb" },
    { "Extra Life.gyrb", "Gyrabble04_ExtraLife_gyrb" },
    { "Game Over Slide.gyrb", "Gyrabble05_GameOverSlide_gyrb" },
    { "Pixel Pounce.gyrb", "Gyrabble06_PixelPounce_gyrb" },
    { "Combo Chain.gyrb", "Gyrabble07_ComboChain_gyrb" },
    { "Portal Hop.gyrb", "Gyrabble08_PortalHop_gyrb" },
    { "Victory Fanfare.gyrb", "Gyrabble09_VictoryFanfare_gyrb" },
    { "Laser Grid.gyrb", "Gyrabble10_LaserGrid_gyrb" },
    { "Bonus Round.gyrb", "Gyrabble11_BonusRound_gyrb" },
    { "Final Boss Purr.gyrb", "Gyrabble12_FinalBossPurr_gyrb" },
    { "Glitch Level.gyrb", "Gyrabble13_GlitchLevel_gyrb" },
    { "Turbo Mode.gyrb", "Gyrabble14_TurboMode_gyrb" },
    { "Respawn.gyrb", "Gyrabble15_Respawn_gyrb" },
    { "Checkpoint.gyrb", "Gyrabble16_Checkpoint_gyrb" },
    { "Speed Run.gyrb", "Gyrabble17_SpeedRun_gyrb" },
    { "Side Quest.gyrb", "Gyrabble18_SideQuest_gyrb" },
    { "Hidden Stage.gyrb", "Gyrabble19_HiddenStage_gyrb" },
    { "Prism Runway.gyrb", "Gyrabble20_PrismRunway_gyrb" },
    { "Critical Hit.gyrb", "Gyrabble21_CriticalHit_gyrb" },
    { "Shield Break.gyrb", "Gyrabble22_ShieldBreak_gyrb" },
    { "Mana Drain.gyrb", "Gyrabble23_ManaDrain_gyrb" },
    { "Dungeon Echo.gyrb", "Gyrabble24_DungeonEcho_gyrb" },
    { "Orbit Dash.gyrb", "Gyrabble25_OrbitDash_gyrb" },
    { "Night Level.gyrb", "Gyrabble26_NightLevel_gyrb" },
    { "Spark Storm.gyrb", "Gyrabble27_SparkStorm_gyrb" },
    { "Dual Sparks.gyrb", "Gyrabble28_DualSparks_gyrb" },
    { "Slow Motion.gyrb", "Gyrabble29_SlowMotion_gyrb" },
    { "Frenzy.gyrb", "Gyrabble30_Frenzy_gyrb" },
    { "Treasure Chest.gyrb", "Gyrabble31_TreasureChest_gyrb" },
    { "Last Life.gyrb", "Gyrabble32_LastLife_gyrb" },
    { "Cat Cannon.gyrb", "Gyrabble33_CatCannon_gyrb" },
    { "Victory Lap.gyrb", "Gyrabble34_VictoryLap_gyrb" },
};

} // namespace zorvel
