# The message loop's pass against SDL's own look at its event queue.
add_executable(glimworm-bench-app app_message_loop.cpp)
target_link_libraries(glimworm-bench-app PRIVATE glimworm_platform_sdl benchmark::benchmark)
