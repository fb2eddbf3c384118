# Gives the LV2 bundle's scale points their values in the parameters' own units (see
# Lv2ScalePoints.h), right after JUCE's LV2 helper has written the bundle: a post-build
# step of the LV2 target, added after the helper's own, so it runs after it. The tool
# is built from the parameter table alone. Included from the top-level CMakeLists.txt
# (a post-build step must be added in the folder that made the target).

add_executable (zorvel-lv2-scale-points
    "${CMAKE_CURRENT_LIST_DIR}/main.cpp" "${CMAKE_CURRENT_LIST_DIR}/Lv2ScalePoints.cpp" "${CMAKE_CURRENT_LIST_DIR}/Lv2ScalePoints.h"
    "${PROJECT_SOURCE_DIR}/source/parameters/ParameterTable.cpp")
target_include_directories (zorvel-lv2-scale-points PRIVATE "${PROJECT_SOURCE_DIR}/source")
target_compile_features (zorvel-lv2-scale-points PRIVATE cxx_std_17)
target_compile_options (zorvel-lv2-scale-points PRIVATE ${ZORVEL_WARNINGS})

add_dependencies (Zorvel_LV2 zorvel-lv2-scale-points)
add_custom_command (TARGET Zorvel_LV2 POST_BUILD
    COMMAND zorvel-lv2-scale-points "$<TARGET_FILE_DIR:Zorvel_LV2>"
    VERBATIM)
# A changed tool writes the bundle again.
set_property (TARGET Zorvel_LV2 APPEND PROPERTY LINK_DEPENDS "$<TARGET_FILE:zorvel-lv2-scale-points>")
