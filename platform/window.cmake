# Sources of the window stand-in: window, message queue, message box, cursor.
