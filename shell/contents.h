// Page 1, the contents.
#pragma once

int ContentsPage();  // returns the page to show next
