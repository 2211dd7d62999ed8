# The display's benchmarks; they run on an X server (Xvfb will do) and need
# the game for the frame update.
if(TARGET glimworm_game)
  add_executable(glimworm-bench-display-presentation display_presentation.cpp)
  target_link_libraries(glimworm-bench-display-presentation PRIVATE glimworm_display glimworm_game benchmark::benchmark)
  add_executable(glimworm-bench-display-pace display_pace.cpp)
  target_link_libraries(glimworm-bench-display-pace PRIVATE glimworm_display glimworm_game benchmark::benchmark)
endif()
