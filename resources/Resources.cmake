# The plug-in's embedded resources: every sound, picture, icon and preset the
# instrument uses is compiled into the binary as BinaryData. The files are
# written by tools/make_assets.py and tools/make_presets.py and
# committed; the build only embeds them.

juce_add_binary_data (ZorvelAssets
    NAMESPACE BinaryData
    HEADER_NAME BinaryData.h
    SOURCES
        # Backgrounds and the about picture
        ${CMAKE_CURRENT_LIST_DIR}/ZorvBackground.png
        ${CMAKE_CURRENT_LIST_DIR}/WhiskelBackground.png
        ${CMAKE_CURRENT_LIST_DIR}/GyrabbleMaxBackground.png
        ${CMAKE_CURRENT_LIST_DIR}/GyrabbleAbout.jpg
        # Icons
        ${CMAKE_CURRENT_LIST_DIR}/CatHead.svg
        ${CMAKE_CURRENT_LIST_DIR}/ExportDrag.svg
        ${CMAKE_CURRENT_LIST_DIR}/NavLeft.svg
        ${CMAKE_CURRENT_LIST_DIR}/NavRight.svg
        ${CMAKE_CURRENT_LIST_DIR}/NoDrop.svg
        ${CMAKE_CURRENT_LIST_DIR}/Paw.svg
        # Cat recordings (waveforms 10 to 29)
        ${CMAKE_CURRENT_LIST_DIR}/WhiskelMeow.wav
        ${CMAKE_CURRENT_LIST_DIR}/CatSample01.wav
        ${CMAKE_CURRENT_LIST_DIR}/CatSample02.wav
        ${CMAKE_CURRENT_LIST_DIR}/CatSample03.wav
        ${CMAKE_CURRENT_LIST_DIR}/CatSample04.wav
        ${CMAKE_CURRENT_LIST_DIR}/CatSample05.wav
        ${CMAKE_CURRENT_LIST_DIR}/CatSample06.wav
        ${CMAKE_CURRENT_LIST_DIR}/CatSample07.wav
        ${CMAKE_CURRENT_LIST_DIR}/CatSample08.wav
        ${CMAKE_CURRENT_LIST_DIR}/CatSample09.wav
        ${CMAKE_CURRENT_LIST_DIR}/CatSample10.wav
        ${CMAKE_CURRENT_LIST_DIR}/CatSample11.wav
        ${CMAKE_CURRENT_LIST_DIR}/CatSample12.wav
        ${CMAKE_CURRENT_LIST_DIR}/CatSample13.wav
        ${CMAKE_CURRENT_LIST_DIR}/CatSample14.wav
        ${CMAKE_CURRENT_LIST_DIR}/CatSample15.wav
        ${CMAKE_CURRENT_LIST_DIR}/CatSample16.wav
        ${CMAKE_CURRENT_LIST_DIR}/CatSample17.wav
        ${CMAKE_CURRENT_LIST_DIR}/CatSample18.wav
        ${CMAKE_CURRENT_LIST_DIR}/CatSample19.wav
        # One-shot clips, in slot order
        ${CMAKE_CURRENT_LIST_DIR}/Starbogle.wav
        ${CMAKE_CURRENT_LIST_DIR}/WhiskelPurr.wav
        ${CMAKE_CURRENT_LIST_DIR}/WhiskelEngaged.wav
        ${CMAKE_CURRENT_LIST_DIR}/WhiskelDisengaged.wav
        ${CMAKE_CURRENT_LIST_DIR}/GyrabbleEntering.wav
        ${CMAKE_CURRENT_LIST_DIR}/GyrabbleExiting.wav
        ${CMAKE_CURRENT_LIST_DIR}/GyrabbleWinning.wav
        ${CMAKE_CURRENT_LIST_DIR}/GyrabbleHighScore.wav
        ${CMAKE_CURRENT_LIST_DIR}/GyrabbleGameOver.wav
        ${CMAKE_CURRENT_LIST_DIR}/GyrabbleReallyWinning.wav
        # Presets: written by tools/make_presets.py from tools/factory_presets.py
        # Init patches
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelInit.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleInit.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleManualInit.gyrb
        # Base-level factory presets
        ${CMAKE_CURRENT_LIST_DIR}/presets/Zorvel01_SubQuake.zrvel
        ${CMAKE_CURRENT_LIST_DIR}/presets/Zorvel02_LaserChirp.zrvel
        ${CMAKE_CURRENT_LIST_DIR}/presets/Zorvel03_TapeStop.zrvel
        ${CMAKE_CURRENT_LIST_DIR}/presets/Zorvel04_SlowRiser.zrvel
        ${CMAKE_CURRENT_LIST_DIR}/presets/Zorvel05_BarDive.zrvel
        ${CMAKE_CURRENT_LIST_DIR}/presets/Zorvel06_StaticBurst.zrvel
        ${CMAKE_CURRENT_LIST_DIR}/presets/Zorvel07_PulseZap.zrvel
        ${CMAKE_CURRENT_LIST_DIR}/presets/Zorvel08_FoldedBloom.zrvel
        ${CMAKE_CURRENT_LIST_DIR}/presets/Zorvel09_OrganSlide.zrvel
        ${CMAKE_CURRENT_LIST_DIR}/presets/Zorvel10_BellFall.zrvel
        # Cat-level factory presets
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel01_MidnightYowl.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel02_PurrEngine.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel03_HissRiser.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel04_TabbyTapeStop.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel05_KittenChoir.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel06_AlleyEcho.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel07_AngryComb.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel08_VowelMew.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel09_GlitchWhiskers.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel10_SlowStretch.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel11_BackwardsMeow.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel12_PurrDrone.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel13_SpaceTabby.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel14_VoidKitten.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel15_ScratchPost.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel16_FurDrop.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel17_MeowtronArp.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel18_WobbleWhisker.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel19_SirenCat.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel20_LaserPounce.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel21_SleepyLoaf.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel22_YarnTangle.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel23_CatnipHaze.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel24_Hairball.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel25_StereoProwl.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel26_PawPatter.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel27_SawWhiskers.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel28_GlassWhistle.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel29_TripletTails.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel30_HunterMoon.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel31_JumpCutMeow.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel32_BouncingKitten.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel33_TinCanCat.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/Whiskel34_ThunderPurr.wskl
        # Game-level factory presets
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble01_ArcadeCoinDrop.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble02_BossStomp.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble03_PowerUpChime.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble04_ExtraLife.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble05_GameOverSlide.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble06_PixelPounce.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble07_ComboChain.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble08_PortalHop.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble09_VictoryFanfare.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble10_LaserGrid.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble11_BonusRound.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble12_FinalBossPurr.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble13_GlitchLevel.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble14_TurboMode.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble15_Respawn.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble16_Checkpoint.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble17_SpeedRun.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble18_SideQuest.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble19_HiddenStage.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble20_PrismRunway.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble21_CriticalHit.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble22_ShieldBreak.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble23_ManaDrain.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble24_DungeonEcho.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble25_OrbitDash.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble26_NightLevel.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble27_SparkStorm.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble28_DualSparks.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble29_SlowMotion.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble30_Frenzy.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble31_TreasureChest.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble32_LastLife.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble33_CatCannon.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/Gyrabble34_VictoryLap.gyrb
        # End of presets
)

# Linked into the shared plug-in modules, so the data must be relocatable.
set_target_properties (ZorvelAssets PROPERTIES POSITION_INDEPENDENT_CODE ON)

# PUBLIC: everything that links the instrument library (plug-in formats,
# headless host, tests) can include "BinaryData.h".
target_link_libraries (Zorvel PUBLIC ZorvelAssets)

# The interface font (DejaVu Sans, regular and bold; its copyright file lies beside it),
# copied from Debian's fonts-dejavu-core by tools/make_assets.py. It is kept in
# a binary-data library of its own, so the instrument's resource table above
# keeps exactly its 121 assets.
juce_add_binary_data (ZorvelFonts
    NAMESPACE ZorvelFontData
    HEADER_NAME ZorvelFontData.h
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/fonts/DejaVuSans.ttf
        ${CMAKE_CURRENT_LIST_DIR}/fonts/DejaVuSansBold.ttf)

set_target_properties (ZorvelFonts PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries (Zorvel PUBLIC ZorvelFonts)
