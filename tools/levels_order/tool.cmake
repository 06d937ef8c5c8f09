# The level order's generator: draws the game's own random level order (the spacing rules of
# LevelsRandomizer::Randomize) from a fixed seed and prints it as the "levels-order" resource. It is run by
# hand when the catalogue changes, and its output is checked in as content/resources/levels-order.json; a
# test runs it and compares, so the checked-in order is always exactly what the tool draws.
add_executable(brittle_levels_order ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(brittle_levels_order PRIVATE brittle_game)
brittle_warnings(brittle_levels_order)
