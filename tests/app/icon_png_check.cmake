# The icon's PNG, read by ImageMagick: 32 x 32, the band's light grey at the
# left edge, transparent at the right-hand corner.
execute_process(COMMAND ${CONVERT} ${ICON} -format "%w %h %[pixel:p{0,10}] %[fx:p{31,0}.a]" info:
                OUTPUT_VARIABLE read RESULT_VARIABLE failed ERROR_VARIABLE problem)
if(failed)
  message(FATAL_ERROR "ImageMagick cannot read ${ICON}: ${problem}")
endif()
if(NOT read MATCHES "^32 32 s?rgba?\\(192,192,192(,1)?\\) 0$")
  message(FATAL_ERROR "The icon reads back as \"${read}\"")
endif()
