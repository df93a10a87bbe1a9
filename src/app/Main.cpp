/*
 * JUCE's application macro creates and runs Zr4EditApplication as the program.
 */
#include "app/Zr4EditApplication.h"

START_JUCE_APPLICATION (zr4::Zr4EditApplication)
