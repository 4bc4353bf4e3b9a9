// The keys on the screen, for a touch screen (or anyone who asks for them with the "Keys" button):
// the digits, the letters, and the keys the tutor's screens ask for, each a real button. A tap sends
// the key-down event a physical key sends, so the tutor gets the same codes through the same mapping.
// The page (page.js) places the pad beside or under the screen with arrange().
(function () {
  'use strict';
  const smallestKeyPx = 44;  // the smallest target a finger hits reliably
  const largestKeyPx = 72;
  const gapPx = 4;
  const paddingPx = 6;

  // label: the button's accessible name; face: what it shows when that differs; key: the DOM key the
  // physical key gives; span: its width in key cells. Each group starts a row of its own.
  const groups = [
    Array.from('1234567890', (digit) => ({ label: digit, key: digit })),
    Array.from('ABCDEFGHIJKLMNOPQRSTUVWXYZ', (letter) => ({ label: letter, key: letter.toLowerCase(), letter: true })),
    [
      { label: 'Esc', key: 'Escape' },
      { label: 'Shift', shift: true },
      { label: 'Space', key: ' ', span: 2 },
      { label: 'Backspace', face: '⌫', key: 'Backspace' },
      { label: 'Enter', key: 'Enter', span: 2 },
      { label: 'Left', face: '←', key: 'ArrowLeft' },
      { label: 'Up', face: '↑', key: 'ArrowUp' },
      { label: 'Down', face: '↓', key: 'ArrowDown' },
      { label: 'Right', face: '→', key: 'ArrowRight' },
      // The parents' way into the options, as Alt-F9 on a keyboard.
      { label: 'Options', key: 'F9', alt: true, span: 2 },
    ],
  ];

  // The rows the pad takes with this many columns.
  function rowsFor(columns) {
    let rows = 0;
    for (const group of groups) {
      let column = 0;
      for (const entry of group) {
        const span = Math.min(entry.span || 1, columns);
        if (column + span > columns) {
          rows++;
          column = 0;
        }
        column += span;
      }
      if (column > 0) rows++;
    }
    return rows;
  }

  function extent(cells, keyPx) {
    return cells * keyPx + (cells - 1) * gapPx + 2 * paddingPx;
  }

  function fitScreen(width, height) {
    let w = Math.max(0, width);
    let h = (w * 3) / 4;
    if (h > height) {
      h = Math.max(0, height);
      w = (h * 4) / 3;
    }
    return { width: Math.floor(w), height: Math.floor(h) };
  }

  // The placement of the pad in a width x height area that gives the largest 4:3 screen with keys of
  // at least the smallest size, and of those the largest keys. Smaller keys only when nothing else fits.
  function arrange(width, height) {
    let best = null;
    for (let keyPx = largestKeyPx; keyPx >= 24; keyPx -= 2) {
      for (let columns = 3; columns <= 26; columns++) {
        const rows = rowsFor(columns);
        const padWidth = extent(columns, keyPx);
        const padHeight = extent(rows, keyPx);
        const options = [
          { placement: 'under', padWidth: Math.floor(width), padHeight: padHeight, fits: padWidth <= width,
            screen: fitScreen(width, height - padHeight) },
          { placement: 'beside', padWidth: padWidth, padHeight: Math.floor(height), fits: padHeight <= height,
            screen: fitScreen(width - padWidth, height) },
        ];
        for (const option of options) {
          if (!option.fits || option.screen.width < 64) continue;
          const candidate = Object.assign(option, { columns: columns, keyPx: keyPx });
          if (!best || better(candidate, best)) best = candidate;
        }
      }
    }
    return best;
  }

  function better(a, b) {
    const aLarge = a.keyPx >= smallestKeyPx;
    const bLarge = b.keyPx >= smallestKeyPx;
    if (aLarge !== bLarge) return aLarge;
    const aArea = a.screen.width * a.screen.height;
    const bArea = b.screen.width * b.screen.height;
    if (aArea !== bArea) return aArea > bArea;
    return a.keyPx > b.keyPx;
  }

  // Builds the pad's buttons in container; send(init) is given the KeyboardEvent fields of each key.
  function create(container, send) {
    let shifted = false;
    let shiftButton = null;
    const setShift = (on) => {
      shifted = on;
      shiftButton.setAttribute('aria-pressed', String(on));
    };
    const press = (entry) => {
      if (entry.shift) {
        setShift(!shifted);
        return;
      }
      const capital = entry.letter && shifted;
      send({
        key: capital ? entry.key.toUpperCase() : entry.key,
        shiftKey: capital,
        altKey: Boolean(entry.alt),
        bubbles: true,
        cancelable: true,
      });
      if (shifted) setShift(false);  // Shift is for the next letter only, as on a phone's keyboard
    };
    groups.forEach((group) => {
      group.forEach((entry, index) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'key';
        button.textContent = entry.face || entry.label;
        if (entry.face) button.setAttribute('aria-label', entry.label);
        else if (entry.label.length > 1) button.classList.add('word');
        // Only the pointer presses the pad: the keyboard's Tab never lands on it and types twice.
        button.tabIndex = -1;
        const span = entry.span || 1;
        button.dataset.span = String(span);
        button.dataset.first = String(index === 0);
        if (entry.shift) {
          shiftButton = button;
          button.setAttribute('aria-pressed', 'false');
        }
        // One key per press: on the pointer going down, so a held finger neither repeats nor waits
        // for the lift; the button takes no focus and no text is selected.
        let pressedByPointer = false;
        button.addEventListener('pointerdown', (event) => {
          if (!event.isPrimary || event.button > 0) return;
          event.preventDefault();
          pressedByPointer = true;
          press(entry);
        });
        // A click without a pointer press (a screen reader, a switch device) presses the key too.
        button.addEventListener('click', (event) => {
          event.preventDefault();
          if (pressedByPointer) {
            pressedByPointer = false;
            return;
          }
          press(entry);
        });
        container.appendChild(button);
      });
    });
    container.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  // Lays the pad's grid out for an arrangement from arrange().
  function apply(container, plan) {
    container.style.gridTemplateColumns = `repeat(${plan.columns}, ${plan.keyPx}px)`;
    container.style.gridAutoRows = plan.keyPx + 'px';
    container.style.fontSize = Math.round(plan.keyPx * 0.4) + 'px';
    container.style.width = plan.padWidth + 'px';
    container.style.height = plan.padHeight + 'px';
    for (const button of container.children) {
      const span = Math.min(Number(button.dataset.span), plan.columns);
      button.style.gridColumn = (button.dataset.first === 'true' ? '1 / ' : '') + 'span ' + span;
    }
  }

  window.TallywhirlKeypad = { create: create, arrange: arrange, apply: apply, smallestKeyPx: smallestKeyPx };
})();
