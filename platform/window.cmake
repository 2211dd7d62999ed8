# Sources of the window stand-in: window class, window, message queue, the
# translation of SDL's events into messages, cursor, message box, process.
target_sources(glimworm_platform_sdl PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/window_class.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_create.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_cursor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_events.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_message_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_message_queue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_process.cpp
)
