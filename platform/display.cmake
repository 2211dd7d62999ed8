# Sources of the display stand-in: display object, surfaces, flip chain, bitmaps.
target_sources(glimworm_platform_sdl PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sdl_direct_draw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bitmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memory_context.cpp
  ${CMAKE_CURRENT_LIST_DIR}/debug_output.cpp
)
