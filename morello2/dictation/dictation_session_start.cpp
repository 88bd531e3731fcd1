// The dictation bar's two start buttons.
#include "morello2/dictation/dictation_bar.h"
#include "morello2/dictation/dictation_session.h"

void CCOMMA::OnStartDictation() {}
void CCOMMA::OnStartVoiceCommands() {}
