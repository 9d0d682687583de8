// Messages posted to the game's own queue (quit, and key presses from scripted input),
// taken before the backend's window events.
#pragma once
#include "platform/backend.h"

void PushPostedMessage(const PlatformMessage& message);
int32_t PopPostedMessage(PlatformMessage* message);
void ClearPostedMessages();
