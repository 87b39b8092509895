// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "engine/personalitytexts.h"

namespace engine {

// Each text is one paragraph: the result window wraps it itself, so no line
// breaks go in. The literals are split only to keep the source readable.
const std::array<std::string_view, personalityCount> personalityTexts = {
    "Individualism is your outstanding characteristic. You are creative and "
    "original, and you have a pioneering spirit that drives you to try what "
    "others have not yet attempted. People look to you for direction, and you "
    "make a natural leader, even if you would sometimes rather go it alone "
    "and trust your own judgement above anyone else's. Negative traits to "
    "watch out for are selfishness and stubbornness; learn to let other "
    "people have their way at times, and do it with good grace. In romantic "
    "relationships you are usually the more dominant partner. You want a "
    "straightforward relationship without games, and you expect your "
    "partner's full attention. You are most compatible with 2, 4, 7 or 9. "
    "Once committed, you put a great deal of energy into the relationship and "
    "work hard to make it last. In your career you are well suited to "
    "executive or supervisory work, though you may prefer to work alone, run "
    "your own business or take a job that makes full use of your "
    "inventiveness.",

    "Tact is your outstanding characteristic. You are persuasive without "
    "being pushy, and you have a gift for helping others settle their "
    "differences, since you can see both sides of an argument and find the "
    "common ground between them. Yet you are shy at heart and quite content "
    "to stay in the background. Negative traits to watch out for are "
    "hypersensitivity and a lack of self-confidence; try to apply to yourself "
    "the same sense of balance you so readily use on others. In romantic "
    "relationships you are warm and affectionate. You would much rather have "
    "a mate than be alone, and this can lead you to rush into unsuitable "
    "relationships. You are most compatible with 1, 4, 6 or 7. With the right "
    "partner your love and warmth are returned, and the two of you can live "
    "in a harmonious atmosphere. You would do well in diplomacy, arbitration "
    "or sales, although your shyness may turn you towards the artistic side "
    "of life. Many people with this number have real musical or artistic "
    "talent.",

    "Youthfulness is your outstanding characteristic. You are full of energy "
    "and creative in the way you express yourself, whether in words, in music "
    "or simply in conversation. Outgoing and good company, you are popular "
    "wherever you go and seldom lack for friends. Negative traits to watch "
    "out for are a tendency to become self-centred and to be taken up with "
    "shallow pursuits; choose your friends with care, and let people get to "
    "know the real person behind the cheerful face. In romantic relationships "
    "you may have trouble settling down, because other goals often come "
    "first. Your charm attracts many members of the opposite sex, which does "
    "not make the choice any easier. You are most compatible with 3, 6 and 9. "
    "The right mate understands your ambitions and gives you room to pursue "
    "them. You are talented enough to succeed in almost any career. You are "
    "not always practical, but you are bright and quick to learn, and you can "
    "reach the top once you concentrate on one thing rather than scattering "
    "your gifts.",

    // Unlike the others this text ends in a space. It is meant: keep it
    // when editing the wording.
    "Practicality is your outstanding characteristic. You are dependable and "
    "straightforward, loyal and honest in your dealings, and you are not "
    "afraid of hard work. Your self-discipline lets you finish what you "
    "start, even when the task is long and dull, and those around you know "
    "they can count on you. Negative traits to watch out for are stubbornness "
    "and narrow-mindedness; never be afraid of new ideas, for they may serve "
    "you better than the old ones. In romantic relationships you take a long "
    "time to settle down, and you follow no regular pattern: one relationship "
    "may be quite unlike the one before it. You are most compatible with 1, "
    "2, 5 or 7. Once you find the right mate you care deeply and remain loyal "
    "through good times and bad. You are suited to work that calls for "
    "concentration, such as bookkeeping, or for physical stamina, such as "
    "construction. You value steady employment over quick rewards, and any "
    "employer will find you a reliable worker. ",

    "Change is your most outstanding characteristic. You love freedom, "
    "variety and travel, and you are well coordinated in mind and body. You "
    "seek out exciting situations and grow restless when life becomes "
    "routine. You pick up new skills quickly and settle in strange places "
    "with ease. Others admire your versatility and the calm you keep in the "
    "face of danger. Negative traits to watch out for are carelessness and "
    "unreliability; at times you need more stability than you are willing to "
    "admit. In romantic relationships your magnetic personality attracts many "
    "people, and you find it hard to settle down with just one. You are most "
    "compatible with 1, 4, 6 or 9. The right mate shares your need for "
    "adventure and will not try to tie you down. You are well suited to work "
    "that involves physical or financial risk, such as stunt work or trading, "
    "or a great deal of travel, and you handle emergencies well. Whatever you "
    "do, learn to curb your impulses and to become more practical, and your "
    "many talents will take you far.",

    "Domesticity is one of your outstanding characteristics. You have a warm "
    "nature and seek a satisfying home life above all else. Your generosity "
    "reaches beyond your own door: you like to give to others, whether "
    "through charity or community work, and you serve your family with love, "
    "asking little in return. Negative traits to watch out for are being too "
    "controlling and judging others too strictly; learn to love the people "
    "close to you without smothering them, and let them make their own "
    "mistakes. In romantic relationships your warm personality attracts "
    "others easily. You are eager to settle down, but it is best to wait for "
    "the right time rather than rush into a commitment. You are most "
    "compatible with 2, 3, 6 or 9. With the right mate you can build a "
    "wonderful home, one that friends and family are always glad to visit. "
    "You are best suited to careers that involve helping others and giving "
    "comfort, such as teaching or the social services. You also have some "
    "musical talent that is well worth developing.",

    "Deep thinking is your outstanding characteristic. You are drawn to the "
    "spiritual side of life, and your wisdom grows steadily as you go through "
    "it, each experience adding to what you know. You are something of a "
    "loner, and others often find you difficult to understand, but you are "
    "rarely lonely, as you find peace in your own interests. Negative traits "
    "to watch out for are being too critical of others and letting yourself "
    "become isolated and unhappy; make a habit of listening to other people's "
    "ideas. In romantic relationships you have trouble expressing your "
    "feelings, and a partner may mistake your silence for indifference. You "
    "understand others by intuition, yet you are not easily understood "
    "yourself. You are most compatible with 1, 4, 5 or 6. With the right mate "
    "you can communicate on a deeply spiritual level, where words matter less "
    "than understanding. You do best in work that joins intuition with the "
    "wisdom of experience. As a lover of nature, you may also be happy in "
    "work that keeps you outdoors.",

    "Logic is your outstanding characteristic. You have a well-organised mind "
    "that sorts facts quickly and sees how they fit together, and a strong "
    "love of justice that makes you stand up for fair treatment. Mature "
    "beyond your years, you get along well with older people, and younger "
    "ones often look up to you as a role model. Negative traits to watch out "
    "for are a loss of value judgement or an obsession with money, which can "
    "come to matter more than people; balance your mind with the emotional "
    "and spiritual sides of life. In romantic relationships you may seem cold "
    "and distant at first, but once people know you, they find you loving and "
    "generous. You may be happiest with someone older than you are. You are "
    "most compatible with 3, 6 or 8. With the right partner your reserve "
    "falls away, and you can enjoy an intensely passionate relationship. Your "
    "career should make use of your organisational skill, as in business and "
    "finance, though any work that calls for logical thought will suit you.",

    "Unselfishness is your outstanding characteristic. You have a great love "
    "of humanity and a genuine concern for the welfare of others, including "
    "those you will never meet. You are full of ideas for making the world a "
    "better place, and you are seldom content merely to talk about them. "
    "Negative traits to watch out for are daydreaming or becoming hungry for "
    "power. In romantic relationships you are enthusiastic and exciting, and "
    "your devotion can blind you to the faults of those you love. You are "
    "most compatible with 9, 3, 6 or 1. With the right mate you share the "
    "vision of a better life and work to bring it about. Public service suits "
    "you, even work that puts you in danger for the sake of others, such as "
    "firefighting or rescue work. You would also do well in the public eye or "
    "in work that sways opinion, such as politics or the press. Whatever you "
    "do, you bring energy and enthusiasm to it.",
};

} // namespace engine
