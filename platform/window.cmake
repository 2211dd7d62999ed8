# Sources of the window stand-in: window, message queue, message box, cursor.
target_sources(glimworm_platform_sdl PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/window_create.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_message_box.cpp
)
