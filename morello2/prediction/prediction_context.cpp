// The prediction context variables.
#include "morello2/prediction/prediction_context.h"

std::string g_contextWord;
std::string g_contextWordBefore;
int g_contextCategory = 0;
int g_contextCategoryBefore = 0;
int g_contextIsEte = 0;

void ResetPredictionContext() {
    g_contextWord.clear();
    g_contextWordBefore.clear();
    g_contextCategory = 0;
    g_contextCategoryBefore = 0;
    g_contextIsEte = 0;
}
