#include "app/HandlerAndroidCallC.h"

void HandlerAndroidCallC::LoginFacebook(std::string) {}
