// Page 1, the contents.
#pragma once

int ContentsPage();  // returns the page to show next

// The lesson page that topic n of the contents page leads to (n as the page
// numbers its topics, 1..8); 0 for any other number.
int TopicPage(int topic);
