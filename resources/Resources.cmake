# The plug-in's embedded resources: every sound, picture, icon and preset the
# instrument uses is compiled into the binary as BinaryData. The files are
# written by tools/make_assets.py and tools/make_placeholder_presets.py and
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
        # Init patches
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelInit.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleInit.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleManualInit.gyrb
        # Factory presets
        ${CMAKE_CURRENT_LIST_DIR}/presets/ZorvelFactory01.zrvel
        ${CMAKE_CURRENT_LIST_DIR}/presets/ZorvelFactory02.zrvel
        ${CMAKE_CURRENT_LIST_DIR}/presets/ZorvelFactory03.zrvel
        ${CMAKE_CURRENT_LIST_DIR}/presets/ZorvelFactory04.zrvel
        ${CMAKE_CURRENT_LIST_DIR}/presets/ZorvelFactory05.zrvel
        ${CMAKE_CURRENT_LIST_DIR}/presets/ZorvelFactory06.zrvel
        ${CMAKE_CURRENT_LIST_DIR}/presets/ZorvelFactory07.zrvel
        ${CMAKE_CURRENT_LIST_DIR}/presets/ZorvelFactory08.zrvel
        ${CMAKE_CURRENT_LIST_DIR}/presets/ZorvelFactory09.zrvel
        ${CMAKE_CURRENT_LIST_DIR}/presets/ZorvelFactory10.zrvel
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory01.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory02.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory03.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory04.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory05.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory06.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory07.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory08.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory09.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory10.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory11.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory12.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory13.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory14.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory15.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory16.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory17.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory18.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory19.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory20.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory21.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory22.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory23.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory24.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory25.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory26.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory27.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory28.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory29.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory30.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory31.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory32.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory33.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/WhiskelFactory34.wskl
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory01.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory02.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory03.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory04.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory05.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory06.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory07.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory08.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory09.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory10.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory11.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory12.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory13.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory14.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory15.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory16.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory17.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory18.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory19.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory20.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory21.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory22.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory23.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory24.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory25.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory26.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory27.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory28.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory29.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory30.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory31.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory32.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory33.gyrb
        ${CMAKE_CURRENT_LIST_DIR}/presets/GyrabbleFactory34.gyrb
)

# Linked into the shared plug-in modules, so the data must be relocatable.
set_target_properties (ZorvelAssets PROPERTIES POSITION_INDEPENDENT_CODE ON)

# PUBLIC: everything that links the instrument library (plug-in formats,
# headless host, tests) can include "BinaryData.h".
target_link_libraries (Zorvel PUBLIC ZorvelAssets)
