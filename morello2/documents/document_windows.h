// The tool windows of documents and the web, created once by the main frame.
#pragma once

#include "morello2/documents/updates.h"
#include "morello2/documents/web_browser.h"
#include "morello2/documents/web_import.h"
