// The display's pace of a page: how many animation frames it runs in a time. The game draws in the page's
// animation frames, so in its page this counts the game's frames. Shared by the browser test and
// bench/web/measure.mjs.
export function animationFrames(page, ms) {
  return page.evaluate((ms) => new Promise((done) => {
    let frames = 0;
    requestAnimationFrame(function first(start) {
      requestAnimationFrame(function next(now) {
        ++frames;
        if (now - start < ms) requestAnimationFrame(next);
        else done(frames);
      });
    });
  }), ms);
}
