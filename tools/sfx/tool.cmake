# The sound synthesizer: built for the machine that builds the game and run once per build to write the
# effects and music into the content folder. It is an ordinary optimised program even in sanitizer builds
# (its output, not its checking, is what the build needs); the generated files are checked by the tests.
file(GLOB BRITTLE_SFX_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(brittle_sfx ${BRITTLE_SFX_SOURCES})
set_target_properties(brittle_sfx PROPERTIES COMPILE_OPTIONS "" LINK_OPTIONS "")
target_compile_options(brittle_sfx PRIVATE -O2)
brittle_warnings(brittle_sfx)

set(BRITTLE_SFX_EFFECTS explosion success win fail coins button_tap miss
    hit_wood_1 hit_wood_2 hit_glass_1 hit_glass_2 hit_ceramic_1 hit_ceramic_2
    hit_metal_1 hit_metal_2 hit_stone_1 hit_stone_2)
set(BRITTLE_SFX_MUSIC menu level_1 level_2)
set(BRITTLE_SFX_OUTPUTS)
foreach(name ${BRITTLE_SFX_EFFECTS})
  list(APPEND BRITTLE_SFX_OUTPUTS ${BRITTLE_CONTENT_OUT}/sounds/${name}.wav)
endforeach()
foreach(name ${BRITTLE_SFX_MUSIC})
  list(APPEND BRITTLE_SFX_OUTPUTS ${BRITTLE_CONTENT_OUT}/music/${name}.wav)
endforeach()

add_custom_command(OUTPUT ${BRITTLE_SFX_OUTPUTS}
  COMMAND brittle_sfx ${BRITTLE_CONTENT_OUT}
  DEPENDS brittle_sfx
  COMMENT "Synthesizing sounds and music"
  VERBATIM)
add_custom_target(brittle_sounds DEPENDS ${BRITTLE_SFX_OUTPUTS})
add_dependencies(brittle_content_files brittle_sounds)
