# The level-load frame through the canvas against a plain-array baseline.
add_executable(glimworm-bench-level level_load.cpp)
target_link_libraries(glimworm-bench-level PRIVATE glimworm_game benchmark::benchmark)
