/*
 * Takes the sign-in text from JavaCall::handlerCallC and ignores it.
 */
#include "app/HandlerAndroidCallC.h"

void HandlerAndroidCallC::LoginFacebook(const std::string&) {}
